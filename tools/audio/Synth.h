#pragma once
// Short synthesized sounds for tests and the sample data set: tones, noise bursts with a fixed
// seed, simple envelopes, note sequences and loops that join without a click. Everything is
// mono at the given rate unless combined with Interleave; the same arguments always give the
// same samples.

#include <cstdint>
#include <vector>

#include "tools/audio/Pcm.h"

namespace audio {

enum class Wave { Sine, Square, Triangle, Saw };

// Linear attack to full level, decay to the sustain level, and a release to silence that
// ends with the sound. Times in seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
};

struct ToneSpec {
    Wave wave = Wave::Sine;
    double frequency = 440.0;
    double endFrequency = 0.0;  // a linear sweep to this frequency; 0 keeps the frequency
    double seconds = 0.25;
    double amplitude = 0.5;  // 0 to 1 of full scale
    Envelope envelope;
};

Pcm Tone(const ToneSpec& tone, int rate = 44100);

// White noise from a xorshift generator seeded with seed (0 counts as 1).
Pcm Noise(double seconds, double amplitude, uint32_t seed, const Envelope& envelope, int rate = 44100);

// A steady tone whose length holds a whole number of periods, the frequency moved to the
// nearest one that fits: played in a loop it joins without a click.
Pcm LoopTone(Wave wave, double frequency, double seconds, double amplitude, int rate = 44100);

// Any sound made to loop without a click: its last fadeSeconds are blended into its start
// and dropped from its end, so that its last frame leads into its first as the original's
// frames did. The result is shorter by the fade; a fade longer than half the sound is cut to half.
Pcm MakeLoop(const Pcm& pcm, double fadeSeconds);

// One note of a sequence: key in semitones (69 is A at 440 Hz), a negative key rests.
struct Note {
    int key = 69;
    double beats = 1.0;
};

// The notes one after another at bpm beats a minute, each shaped by the envelope so that it
// ends silent; a sequence therefore loops without a click.
Pcm Melody(const std::vector<Note>& notes, double bpm, Wave wave, double amplitude,
           const Envelope& envelope, int rate = 44100);

// Sums sounds of one rate and channel count sample by sample, clamped to 16 bits; the result
// is as long as the longest. Sounds of another rate or channel count than the first are left out.
Pcm Mix(const std::vector<Pcm>& parts);

// The sounds one after another (same rule on rate and channels as Mix).
Pcm Concat(const std::vector<Pcm>& parts);

// A stereo sound from two mono ones of one rate; the shorter is padded with silence.
Pcm Interleave(const Pcm& left, const Pcm& right);

}  // namespace audio
