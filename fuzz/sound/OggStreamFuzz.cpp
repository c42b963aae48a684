// Arbitrary bytes as an Ogg Vorbis sound: opened, played once and looped through the mixer
// at a rate taken from the input, with a seek or two on the way.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/sound/ByteSource.h"
#include "kit/sound/Mixer.h"
#include "kit/sound/OggDecoder.h"

namespace {

constexpr int kRates[] = {8000, 22050, 44100, 48000, 96000};
constexpr int kMaxMixFrames = 1 << 19;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int rate = kRates[size % 5];
    auto decoder = kit::sound::OggDecoder::Open(std::make_unique<kit::sound::MemorySource>(data, size));
    if (!decoder) return 0;
    int16_t chunk[2 * 512];
    decoder->Read(chunk, 512);
    decoder->SeekFrame(int64_t(size));
    decoder->Read(chunk, 512);
    decoder->SeekFrame(0);

    kit::sound::Mixer mixer(rate);
    std::vector<std::unique_ptr<kit::sound::Voice>> copies;
    copies.push_back(std::make_unique<kit::sound::Voice>(std::move(decoder)));
    const int handle = mixer.Add(std::move(copies));
    std::vector<int16_t> out(2 * 4096);
    mixer.Play(handle, 0);
    for (int mixed = 0; mixed < kMaxMixFrames && mixer.IsPlaying(handle, 0); mixed += 4096) mixer.Mix(out.data(), 4096);
    mixer.PlayLoop(handle, 2, int(size % 4096), 0);
    for (int mixed = 0; mixed < kMaxMixFrames && mixer.IsPlaying(handle, 0); mixed += 4096) mixer.Mix(out.data(), 4096);
    mixer.Release(handle);
    return 0;
}
