// Mixing 35 looping Ogg streams at once (the in-stage scene's 35 sound slots). The counter
// percent_of_one_core is the time spent per second of sound, in percent: 5 means the mix
// takes 5 % of one core. Mix35Streams measures the loops going round, each pass after the first replayed
// from what the first kept; Mix35StreamsFirstPass measures that first pass, every stream
// decoded.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "kit/sound/ByteSource.h"
#include "kit/sound/Mixer.h"
#include "kit/sound/OggDecoder.h"
#include "tools/audio/OggWriter.h"
#include "tools/audio/Synth.h"

namespace {

constexpr int kMixRate = 44100;
constexpr int kStreams = 35;
constexpr int kDeviceChunk = 1024;

// Two seconds of a stereo chord with noise, at the given rate.
std::vector<uint8_t> TestSound(int rate, int variant) {
    const audio::Pcm left = audio::Mix({audio::LoopTone(audio::Wave::Sine, 220.0 + 10 * variant, 2.0, 0.2, rate),
                                        audio::Noise(2.0, 0.05, uint32_t(variant + 1), {}, rate)});
    const audio::Pcm right = audio::LoopTone(audio::Wave::Triangle, 330.0 + 10 * variant, 2.0, 0.2, rate);
    return audio::EncodeOgg(audio::Interleave(left, right));
}

constexpr int kPassSeconds = 2;

// The mixer with 35 looping copies of five sounds, playing from their start.
std::unique_ptr<kit::sound::Mixer> LoopingMixer(const std::vector<std::vector<uint8_t>>& sounds) {
    auto mixer = std::make_unique<kit::sound::Mixer>(kMixRate);
    for (int i = 0; i < kStreams; ++i) {
        const std::vector<uint8_t>& bytes = sounds[size_t(i) % sounds.size()];
        std::vector<std::unique_ptr<kit::sound::Voice>> copies;
        copies.push_back(std::make_unique<kit::sound::Voice>(kit::sound::OggDecoder::Open(
            std::make_unique<kit::sound::MemorySource>(bytes.data(), bytes.size()))));
        const int handle = mixer->Add(std::move(copies));
        mixer->PlayLoop(handle, -1, 0, 0);
    }
    return mixer;
}

std::vector<std::vector<uint8_t>> Sounds(int sourceRate) {
    std::vector<std::vector<uint8_t>> sounds;
    for (int i = 0; i < 5; ++i) sounds.push_back(TestSound(sourceRate, i));
    return sounds;
}

// `seconds` of output, in the device's buffer size.
// Mixes the given seconds of sound and returns the seconds it took.
double MixSeconds(kit::sound::Mixer& mixer, std::vector<int16_t>& out, int seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < kMixRate * seconds; done += kDeviceChunk) mixer.Mix(out.data(), kDeviceChunk);
    benchmark::DoNotOptimize(out.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time spent mixing per second of sound, in percent.
benchmark::Counter PercentOfOneCore(double spent, double soundSeconds) {
    return benchmark::Counter(soundSeconds > 0.0 ? 100.0 * spent / soundSeconds : 0.0);
}

void Mix35Streams(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> sounds = Sounds(int(state.range(0)));
    const std::unique_ptr<kit::sound::Mixer> mixer = LoopingMixer(sounds);
    std::vector<int16_t> out(size_t(kDeviceChunk) * 2);
    MixSeconds(*mixer, out, kPassSeconds + 1);  // every stream round its loop once
    double spent = 0.0;
    for (auto _ : state) spent += MixSeconds(*mixer, out, 1);
    state.counters["percent_of_one_core"] = PercentOfOneCore(spent, double(state.iterations()));
}

void Mix35StreamsFirstPass(benchmark::State& state) {
    const std::vector<std::vector<uint8_t>> sounds = Sounds(int(state.range(0)));
    std::vector<int16_t> out(size_t(kDeviceChunk) * 2);
    double spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<kit::sound::Mixer> mixer = LoopingMixer(sounds);
        state.ResumeTiming();
        spent += MixSeconds(*mixer, out, kPassSeconds);
        state.PauseTiming();
        mixer.reset();
        state.ResumeTiming();
    }
    state.counters["percent_of_one_core"] = PercentOfOneCore(spent, double(state.iterations()) * kPassSeconds);
}

BENCHMARK(Mix35Streams)->Arg(44100)->Arg(22050)->Arg(48000)->Unit(benchmark::kMillisecond);
BENCHMARK(Mix35StreamsFirstPass)->Arg(44100)->Arg(22050)->Arg(48000)->Unit(benchmark::kMillisecond);

}  // namespace
