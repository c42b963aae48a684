#include "kit/sound/DecodeAhead.h"

#include <algorithm>
#include <cstring>

namespace kit::sound {
namespace {

// The most a single decoder read asks for; a Vorbis packet gives at most 4096 frames anyway.
constexpr int kReadFrames = 2048;

}  // namespace

DecodeAhead::DecodeAhead(std::unique_ptr<OggDecoder> decoder) : decoder_(std::move(decoder)) {}

void DecodeAhead::Seek(int64_t frame) {
    frames_.clear();
    head_ = 0;
    ended_ = false;
    seekFailed_ = false;
    seekTo_ = frame;
}

void DecodeAhead::Fill(int frames) {
    if (seekTo_) {
        seekFailed_ = !decoder_->SeekFrame(*seekTo_);
        seekTo_.reset();
    }
    if (seekFailed_) return;
    // The frames already taken go first, so the buffer stays the size of what waits.
    if (head_ > 0) {
        frames_.erase(frames_.begin(), frames_.begin() + std::ptrdiff_t(head_ * 2));
        head_ = 0;
    }
    while (!ended_ && int(frames_.size() / 2) < frames) {
        const size_t at = frames_.size();
        frames_.resize(at + size_t(kReadFrames) * 2);
        const int got = decoder_->Read(frames_.data() + at, kReadFrames);
        frames_.resize(at + size_t(got) * 2);
        ended_ = got == 0;
    }
}

DecodeAhead::Status DecodeAhead::Take(int16_t* out, int maxFrames, int& got) {
    got = 0;
    if (seekTo_) return Status::Waiting;
    if (seekFailed_) {
        seekFailed_ = false;
        return Status::SeekFailed;
    }
    const size_t waiting = frames_.size() / 2 - head_;
    if (waiting == 0) return ended_ ? Status::Ended : Status::Waiting;
    got = int(std::min<size_t>(waiting, size_t(std::max(0, maxFrames))));
    std::memcpy(out, frames_.data() + head_ * 2, size_t(got) * 2 * sizeof(int16_t));
    head_ += size_t(got);
    return Status::Ready;
}

}  // namespace kit::sound
