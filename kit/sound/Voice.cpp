#include "kit/sound/Voice.h"

#include <algorithm>
#include <cstring>

namespace kit::sound {
namespace {

constexpr int kBufferFrames = 1024;

}  // namespace

Voice::Voice(std::unique_ptr<OggDecoder> decoder)
    : ahead_(std::move(decoder)), frames_(size_t(kBufferFrames) * 2) {}

void Voice::Play() {
    if (state_ == State::Stopped) loopsLeft_ = 0;
    state_ = State::Playing;
}

void Voice::PlayLoop(int loops, int64_t loopStart) {
    if (state_ == State::Playing) rewind_ = true;
    loopsLeft_ = loops;
    loopStart_ = std::max<int64_t>(0, loopStart);
    state_ = State::Playing;
}

void Voice::Stop() {
    state_ = State::Stopped;
    loopsLeft_ = 0;
    rewind_ = true;
}

void Voice::TogglePause() {
    if (state_ == State::Playing)
        state_ = State::Paused;
    else if (state_ == State::Paused)
        state_ = State::Playing;
}

void Voice::Finish() {
    state_ = State::Stopped;
    loopsLeft_ = 0;
    rewind_ = true;
}

// A stream that cannot go back to its start ends at once, silent.
void Voice::Rewind() {
    rewind_ = false;
    count_ = 0;
    position_ = 0;
    ended_ = false;
    decodedThisPass_ = 0;
    ahead_.Seek(0);
}

void Voice::BeginChunk(int frames, int outRate) {
    // Asked for here, the seek back is done by the prefetch that follows.
    if (state_ == State::Playing && rewind_) Rewind();
    chunk_ = frames;
    mixed_ = 0;
    step_ = outRate > 0 ? (uint64_t(ahead_.Rate()) << 32) / uint64_t(outRate) : 0;
}

void Voice::Prefetch() {
    // The source frames the rest of the chunk passes over, the one after them, and a margin
    // that lets a one-shot's end show before the chunk is done.
    const uint64_t span = (uint64_t(chunk_ - mixed_) * step_ >> 32) + 4;
    ahead_.Fill(int(std::min<uint64_t>(span, uint64_t(kBufferFrames) * 64)));
}

// Drops the frames already passed and takes more. At the end of the stream a loop goes back
// to its start within the same buffer, so the resampler sees one unbroken run of frames
// across the seam; a one-shot closes the buffer with one silent frame to slide into.
bool Voice::Refill() {
    const uint64_t index = position_ >> 32;
    const int drop = int(std::min<uint64_t>(index, uint64_t(count_)));
    if (drop > 0) {
        std::memmove(frames_.data(), frames_.data() + size_t(drop) * 2, size_t(count_ - drop) * 2 * sizeof(int16_t));
        count_ -= drop;
        position_ -= uint64_t(drop) << 32;
    }
    while (count_ < kBufferFrames) {
        int got = 0;
        const DecodeAhead::Status status = ahead_.Take(frames_.data() + size_t(count_) * 2, kBufferFrames - count_, got);
        if (status == DecodeAhead::Status::Waiting) return false;
        if (status == DecodeAhead::Status::Ready) {
            count_ += got;
            decodedThisPass_ += got;
            return true;
        }
        // A pass that gave nothing would loop forever without a sound: it ends the voice.
        if (status == DecodeAhead::Status::Ended && loopsLeft_ != 0 && decodedThisPass_ > 0) {
            ahead_.Seek(loopStart_);
            if (loopsLeft_ > 0) --loopsLeft_;
            decodedThisPass_ = 0;
            continue;
        }
        frames_[size_t(count_) * 2] = 0;
        frames_[size_t(count_) * 2 + 1] = 0;
        ++count_;
        ended_ = true;
        return true;
    }
    return true;
}

bool Voice::MixChunk(int32_t* mix) {
    if (state_ != State::Playing || step_ == 0) return true;
    if (rewind_) Rewind();
    for (; mixed_ < chunk_; ++mixed_) {
        const Step step = Advance();
        if (step == Step::Waiting) return false;
        if (step == Step::Finished) return true;
        // Linear interpolation with a 15-bit fraction: exact when the rates are equal.
        const int32_t fraction = int32_t((position_ & 0xFFFFFFFFu) >> 17);
        const int16_t* a = frames_.data() + (position_ >> 32) * 2;
        const int16_t* b = a + 2;
        mix[2 * mixed_] += a[0] + (((int32_t(b[0]) - a[0]) * fraction) >> 15);
        mix[2 * mixed_ + 1] += a[1] + (((int32_t(b[1]) - a[1]) * fraction) >> 15);
        position_ += step_;
    }
    // A one-shot whose last frame has just gone out stops now, not one mix later.
    return Advance() != Step::Waiting;
}

Voice::Step Voice::Advance() {
    for (;;) {
        if ((position_ >> 32) + 1 < uint64_t(count_)) return Step::Ready;
        if (ended_) {
            Finish();
            return Step::Finished;
        }
        if (!Refill()) return Step::Waiting;
    }
}

}  // namespace kit::sound
