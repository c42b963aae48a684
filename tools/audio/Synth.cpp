/*
 * Generates mono 16-bit sounds sample by sample and combines finished sounds. Tone, Noise and
 * LoopTone compute each frame from a wave shape, a xorshift generator or an exact integer phase.
 * Tone and Noise scale it by an envelope, and all three round it into a sample through one
 * converter. Melody builds a Tone or silence per note and joins them with Concat. Mix, Concat and
 * Interleave combine whole sounds, and MakeLoop reshapes one so its end runs into its start.
 */
#include "tools/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {
namespace {

int16_t ToSample(double value) {
    // Values beyond ±1 are clipped. A value of 0.5 becomes 16383.5, which lround rounds away from
    // zero to 16384.
    const double scaled = std::clamp(value, -1.0, 1.0) * 32767.0;
    return int16_t(std::lround(scaled));
}

int64_t FrameCount(double seconds, int rate) {
    // 0.25 s at 44100 Hz gives 11025 frames; zero or negative durations give none.
    return seconds > 0.0 ? int64_t(std::llround(seconds * rate)) : 0;
}

// The wave's value at a phase of 0 to 1 of a period.
double WaveAt(Wave wave, double phase) {
    switch (wave) {
    case Wave::Sine: return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
    // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back to -1.
    case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw: return 2.0 * phase - 1.0;
    }
    return 0.0;
}

double EnvelopeAt(const Envelope& env, double t, double total) {
    double level = 1.0;
    if (env.attack > 0.0 && t < env.attack) {
        level = t / env.attack;
    } else if (env.decay > 0.0 && t < env.attack + env.decay) {
        // Falls linearly from full level at the end of the attack to the sustain level at the end
        // of the decay.
        level = 1.0 - (1.0 - env.sustain) * (t - env.attack) / env.decay;
    } else {
        level = env.sustain;
    }
    // The release scales whatever stage is current, so a sound shorter than attack plus release
    // fades before it peaks. With a 0.01 s release, the level is halved 0.005 s before the end.
    if (env.release > 0.0 && total - t < env.release) level *= std::max(0.0, (total - t) / env.release);
    return level;
}

bool SameFormat(const Pcm& a, const Pcm& b) { return a.rate == b.rate && a.channels == b.channels; }

}  // namespace

Pcm Tone(const ToneSpec& tone, int rate) {
    Pcm pcm{rate, 1, {}};
    const int64_t frames = FrameCount(tone.seconds, rate);
    // Uses the duration after rounding to whole frames, so the sweep and the release both end at
    // the last frame.
    const double total = double(frames) / rate;
    const double endFrequency = tone.endFrequency > 0.0 ? tone.endFrequency : tone.frequency;
    pcm.samples.reserve(size_t(frames));
    double phase = 0.0;
    for (int64_t n = 0; n < frames; ++n) {
        const double t = double(n) / rate;
        const double frequency = tone.frequency + (endFrequency - tone.frequency) * (t / total);
        pcm.samples.push_back(ToSample(tone.amplitude * WaveAt(tone.wave, phase) * EnvelopeAt(tone.envelope, t, total)));
        // Phase accumulates frequency per sample rather than being computed from t, so a sweep
        // changes pitch without a jump in the waveform. At 440 Hz and 44100 Hz it advances about
        // 0.00998 per sample.
        phase += frequency / rate;
        phase -= std::floor(phase);
    }
    return pcm;
}

Pcm Noise(double seconds, double amplitude, uint32_t seed, const Envelope& envelope, int rate) {
    Pcm pcm{rate, 1, {}};
    const int64_t frames = FrameCount(seconds, rate);
    const double total = double(frames) / rate;
    // A zero xorshift state would stay zero forever, which is why 0 is replaced.
    uint32_t state = seed != 0 ? seed : 1;
    pcm.samples.reserve(size_t(frames));
    for (int64_t n = 0; n < frames; ++n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to just under 1.
        const double white = double(state) / 2147483648.0 - 1.0;
        pcm.samples.push_back(ToSample(amplitude * white * EnvelopeAt(envelope, double(n) / rate, total)));
    }
    return pcm;
}

Pcm LoopTone(Wave wave, double frequency, double seconds, double amplitude, int rate) {
    Pcm pcm{rate, 1, {}};
    const int64_t frames = FrameCount(seconds, rate);
    if (frames == 0) return pcm;
    // The frequency played becomes periods * rate / frames. For example, 441 Hz over 0.1 s at
    // 44100 Hz is 44.1 periods, rounded to 44, so 440 Hz is played. Very low frequencies still get
    // one period.
    const int64_t periods = std::max<int64_t>(1, std::llround(frequency * double(frames) / rate));
    pcm.samples.reserve(size_t(frames));
    for (int64_t n = 0; n < frames; ++n) {
        // The phase from integers: sample `frames` would be sample 0 again.
        const double phase = double((periods * n) % frames) / double(frames);
        pcm.samples.push_back(ToSample(amplitude * WaveAt(wave, phase)));
    }
    return pcm;
}

Pcm MakeLoop(const Pcm& pcm, double fadeSeconds) {
    const int64_t frames = pcm.Frames();
    // With 100 frames and a 10-frame fade, the result has 90 frames.
    const int64_t fade = std::min(FrameCount(fadeSeconds, pcm.rate), frames / 2);
    Pcm out{pcm.rate, pcm.channels, {}};
    if (pcm.channels < 1) return out;
    const size_t channels = size_t(pcm.channels);
    // Keeps the original minus its last fade frames; the loop below then overwrites the first fade
    // frames.
    out.samples.assign(pcm.samples.begin(), pcm.samples.begin() + long((frames - fade) * pcm.channels));
    for (int64_t i = 0; i < fade; ++i) {
        // Head climbs from 0, so result frame 0 is exactly original frame frames - fade, which
        // followed the result's last frame in the original. In the 100/10 case, result frame 5 is
        // half original 5 and half original 95.
        const double head = double(i) / double(fade);
        for (size_t c = 0; c < channels; ++c) {
            const double a = pcm.samples[size_t(i) * channels + c];
            const double b = pcm.samples[size_t(frames - fade + i) * channels + c];
            out.samples[size_t(i) * channels + c] = int16_t(std::lround(a * head + b * (1.0 - head)));
        }
    }
    return out;
}

Pcm Melody(const std::vector<Note>& notes, double bpm, Wave wave, double amplitude,
           const Envelope& envelope, int rate) {
    std::vector<Pcm> parts;
    for (const Note& note : notes) {
        // One beat at 120 bpm lasts 0.5 s.
        const double seconds = note.beats * 60.0 / bpm;
        if (note.key < 0) {
            parts.push_back(Pcm{rate, 1, std::vector<int16_t>(size_t(FrameCount(seconds, rate)), 0)});
            continue;
        }
        ToneSpec tone;
        tone.wave = wave;
        // Equal temperament from key 69 at 440 Hz, so key 81 gives 880 Hz and key 57 gives 220 Hz.
        tone.frequency = 440.0 * std::pow(2.0, (note.key - 69) / 12.0);
        tone.seconds = seconds;
        tone.amplitude = amplitude;
        tone.envelope = envelope;
        // Forces a release so each note ends at silence even when the envelope given has none.
        if (tone.envelope.release <= 0.0) tone.envelope.release = 0.005;
        parts.push_back(Tone(tone, rate));
    }
    Pcm pcm = Concat(parts);
    // Concat of no parts returns a default Pcm, so the requested rate is set again.
    pcm.rate = rate;
    return pcm;
}

Pcm Mix(const std::vector<Pcm>& parts) {
    if (parts.empty()) return {};
    Pcm out{parts.front().rate, parts.front().channels, {}};
    // 32-bit sums hold several full-scale parts until the final clamp; for example, 30000 plus
    // 10000 ends as 32767.
    std::vector<int32_t> sum;
    for (const Pcm& part : parts) {
        if (!SameFormat(part, out)) continue;
        // Grows to the longest matching part, and shorter parts add nothing past their end.
        if (sum.size() < part.samples.size()) sum.resize(part.samples.size(), 0);
        for (size_t i = 0; i < part.samples.size(); ++i) sum[i] += part.samples[i];
    }
    out.samples.reserve(sum.size());
    for (int32_t v : sum) out.samples.push_back(int16_t(std::clamp<int32_t>(v, -32768, 32767)));
    return out;
}

Pcm Concat(const std::vector<Pcm>& parts) {
    if (parts.empty()) return {};
    Pcm out{parts.front().rate, parts.front().channels, {}};
    for (const Pcm& part : parts)
        if (SameFormat(part, out)) out.samples.insert(out.samples.end(), part.samples.begin(), part.samples.end());
    return out;
}

Pcm Interleave(const Pcm& left, const Pcm& right) {
    Pcm out{left.rate, 2, {}};
    // A mismatch yields an empty stereo sound.
    if (left.channels != 1 || right.channels != 1 || left.rate != right.rate) return out;
    const size_t frames = std::max(left.samples.size(), right.samples.size());
    out.samples.reserve(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        out.samples.push_back(i < left.samples.size() ? left.samples[i] : 0);
        out.samples.push_back(i < right.samples.size() ? right.samples[i] : 0);
    }
    return out;
}

}  // namespace audio
