#pragma once
// An Ogg Vorbis stream decoded piece by piece from a ByteSource, delivered as interleaved
// 16-bit stereo (a mono stream is copied to both sides).

#include <cstdint>
#include <memory>

#include "kit/sound/ByteSource.h"

namespace kit::sound {

class OggDecoder {
public:
    // Null when the bytes are not an Ogg Vorbis stream of one or two channels at a rate of
    // 1000 to 384000 Hz.
    static std::unique_ptr<OggDecoder> Open(std::unique_ptr<ByteSource> source);
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }

    // Decodes up to maxFrames stereo frames into out; 0 at the end of the stream, after a
    // damaged page it cannot go past, or where a chained stream changes its format.
    int Read(int16_t* out, int maxFrames);

    // Moves to a frame from the start; false when the stream cannot seek there.
    bool SeekFrame(int64_t frame);

private:
    struct State;
    explicit OggDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
    int rate_ = 0;
    int channels_ = 0;
};

}  // namespace kit::sound
