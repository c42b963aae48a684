#pragma once
// A stream's decoded frames waiting to be mixed. The mixing thread fills it before it takes
// the mixer's lock and takes from it under the lock, so that no game call ever waits on a
// decode. Only the mixing thread touches it.
//
// A pass that runs from the stream's start to its end is kept, up to a size limit, so that
// the passes after it (a loop, a replay) are copied from memory rather than decoded again.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/sound/OggDecoder.h"

namespace kit::sound {

class DecodeAhead {
public:
    // About 47 seconds of 44.1 kHz stereo, 8 MiB: every effect and music piece of the game.
    static constexpr int64_t kDefaultKeptFrames = int64_t(1) << 21;

    explicit DecodeAhead(std::unique_ptr<OggDecoder> decoder, int64_t keptFrames = kDefaultKeptFrames);

    int Rate() const { return decoder_->Rate(); }

    // Moves the stream to `frame` when a seek was asked for, then decodes until `frames`
    // frames wait or the stream ends.
    void Fill(int frames);

    enum class Status {
        Ready,       // frames were taken
        Waiting,     // nothing yet: the next Fill brings frames or the end
        Ended,       // the stream has ended and every frame was taken
        SeekFailed,  // the asked-for seek could not be done (told once)
    };
    // Takes up to maxFrames waiting frames into out (two values a frame); got is how many.
    Status Take(int16_t* out, int maxFrames, int& got);

    // Drops the frames waiting and asks the next Fill to go to `frame` from the start.
    void Seek(int64_t frame);

    // Whether the whole stream is kept, so that nothing is decoded any more.
    bool Kept() const { return kept_; }

private:
    void Keep(const int16_t* frames, int count);

    std::unique_ptr<OggDecoder> decoder_;
    std::vector<int16_t> frames_;  // stereo frames, the ones before head_ already taken
    size_t head_ = 0;              // in frames
    bool ended_ = false;
    std::optional<int64_t> seekTo_;
    bool seekFailed_ = false;

    // The pass from the start being kept (while keeping_), or the whole stream (once kept_).
    const int64_t keptFrames_;
    std::vector<int16_t> whole_;
    bool keeping_;
    bool tooLong_;  // a pass from the start went past keptFrames_: no pass is kept any more
    bool kept_ = false;
    bool replaying_ = false;  // frames come from whole_ at replayAt_, not from the decoder
    size_t replayAt_ = 0;     // in frames
};

}  // namespace kit::sound
