#include "kit/sound/DecodeAhead.h"

#include <algorithm>
#include <cstring>

namespace kit::sound {
namespace {

// The most a single decoder read asks for; a Vorbis packet gives at most 4096 frames anyway.
constexpr int kReadFrames = 2048;

}  // namespace

DecodeAhead::DecodeAhead(std::unique_ptr<OggDecoder> decoder, int64_t keptFrames)
    : decoder_(std::move(decoder)), keptFrames_(keptFrames), keeping_(keptFrames > 0), tooLong_(keptFrames <= 0) {}

void DecodeAhead::Seek(int64_t frame) {
    frames_.clear();
    head_ = 0;
    ended_ = false;
    seekFailed_ = false;
    replaying_ = false;
    seekTo_ = frame;
}

void DecodeAhead::Fill(int frames) {
    if (seekTo_) {
        const int64_t to = *seekTo_;
        seekTo_.reset();
        if (kept_) {
            seekFailed_ = to < 0 || to > int64_t(whole_.size() / 2);
            replaying_ = !seekFailed_;
            replayAt_ = replaying_ ? size_t(to) : 0;
        } else {
            seekFailed_ = !decoder_->SeekFrame(to);
            // Only a pass from the very start can be kept whole.
            keeping_ = !seekFailed_ && to == 0 && !tooLong_;
            whole_.clear();
            if (!keeping_) whole_.shrink_to_fit();
        }
    }
    if (seekFailed_ || replaying_) return;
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
        if (keeping_) Keep(frames_.data() + at, got);
    }
}

void DecodeAhead::Keep(const int16_t* frames, int count) {
    if (count == 0) {
        // The end of a pass from the start: the stream is whole, and holds no spare room.
        kept_ = true;
        keeping_ = false;
        whole_.shrink_to_fit();
        return;
    }
    if (int64_t(whole_.size() / 2) + count > keptFrames_) {
        // Too long to keep, now and on every later pass.
        tooLong_ = true;
        keeping_ = false;
        whole_.clear();
        whole_.shrink_to_fit();
        return;
    }
    whole_.insert(whole_.end(), frames, frames + size_t(count) * 2);
}

DecodeAhead::Status DecodeAhead::Take(int16_t* out, int maxFrames, int& got) {
    got = 0;
    if (seekTo_) return Status::Waiting;
    if (seekFailed_) {
        seekFailed_ = false;
        return Status::SeekFailed;
    }
    const int16_t* from = frames_.data() + head_ * 2;
    size_t waiting = frames_.size() / 2 - head_;
    if (replaying_) {
        from = whole_.data() + replayAt_ * 2;
        waiting = whole_.size() / 2 - replayAt_;
    }
    if (waiting == 0) return ended_ || replaying_ ? Status::Ended : Status::Waiting;
    got = int(std::min<size_t>(waiting, size_t(std::max(0, maxFrames))));
    std::memcpy(out, from, size_t(got) * 2 * sizeof(int16_t));
    (replaying_ ? replayAt_ : head_) += size_t(got);
    return Status::Ready;
}

}  // namespace kit::sound
