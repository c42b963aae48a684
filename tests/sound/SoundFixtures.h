#pragma once
// Small Ogg sounds made on the spot, and their decoded samples as the reference.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/sound/ByteSource.h"
#include "kit/sound/OggDecoder.h"
#include "kit/sound/Voice.h"
#include "tools/audio/OggWriter.h"
#include "tools/audio/Synth.h"

namespace soundtest {

// Memory bytes owned by the source itself.
class OwnedSource final : public kit::sound::ByteSource {
public:
    explicit OwnedSource(std::vector<uint8_t> bytes)
        : bytes_(std::move(bytes)), view_(bytes_.data(), bytes_.size()) {}
    size_t Read(void* destination, size_t count) override { return view_.Read(destination, count); }
    bool Seek(int64_t offset, Origin origin) override { return view_.Seek(offset, origin); }
    int64_t Tell() const override { return view_.Tell(); }

private:
    std::vector<uint8_t> bytes_;
    kit::sound::MemorySource view_;
};

inline std::unique_ptr<kit::sound::OggDecoder> OpenBytes(const std::vector<uint8_t>& bytes) {
    return kit::sound::OggDecoder::Open(std::make_unique<OwnedSource>(bytes));
}

// Every frame of a stream, as interleaved stereo.
inline std::vector<int16_t> DecodeAll(kit::sound::OggDecoder& decoder) {
    std::vector<int16_t> out;
    int16_t chunk[2 * 700];
    while (int got = decoder.Read(chunk, 700)) out.insert(out.end(), chunk, chunk + 2 * got);
    return out;
}

inline std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& bytes) {
    auto decoder = OpenBytes(bytes);
    return decoder ? DecodeAll(*decoder) : std::vector<int16_t>{};
}

// A noisy tone that never repeats a stretch, so that a position shows in the samples.
inline audio::Pcm Distinct(double seconds, int rate = 44100) {
    audio::ToneSpec tone;
    tone.frequency = 330.0;
    tone.endFrequency = 990.0;
    tone.seconds = seconds;
    tone.amplitude = 0.4;
    tone.envelope = {0.0, 0.0, 1.0, 0.0};
    return audio::Mix({audio::Tone(tone, rate), audio::Noise(seconds, 0.2, 7, {0.0, 0.0, 1.0, 0.0}, rate)});
}

inline std::unique_ptr<kit::sound::Voice> VoiceOf(const std::vector<uint8_t>& bytes) {
    return std::make_unique<kit::sound::Voice>(OpenBytes(bytes));
}

}  // namespace soundtest
