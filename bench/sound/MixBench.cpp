// Mixing 35 looping Ogg streams at once (the in-stage scene's 35 sound slots), decoding
// included. The counter share_of_real_time is the time spent per second of sound: 0.05
// means the mix takes 5 % of one core.

#include <benchmark/benchmark.h>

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

void Mix35Streams(benchmark::State& state) {
    const int sourceRate = int(state.range(0));
    std::vector<std::vector<uint8_t>> sounds;
    for (int i = 0; i < 5; ++i) sounds.push_back(TestSound(sourceRate, i));
    kit::sound::Mixer mixer(kMixRate);
    for (int i = 0; i < kStreams; ++i) {
        const std::vector<uint8_t>& bytes = sounds[size_t(i) % sounds.size()];
        std::vector<std::unique_ptr<kit::sound::Voice>> copies;
        copies.push_back(std::make_unique<kit::sound::Voice>(kit::sound::OggDecoder::Open(
            std::make_unique<kit::sound::MemorySource>(bytes.data(), bytes.size()))));
        const int handle = mixer.Add(std::move(copies));
        mixer.PlayLoop(handle, -1, 0, 0);
    }
    std::vector<int16_t> out(size_t(kDeviceChunk) * 2);
    for (auto _ : state) {
        // One second of output, in the device's buffer size.
        for (int done = 0; done < kMixRate; done += kDeviceChunk) mixer.Mix(out.data(), kDeviceChunk);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["share_of_real_time"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(Mix35Streams)->Arg(44100)->Arg(22050)->Arg(48000)->Unit(benchmark::kMillisecond);

}  // namespace
