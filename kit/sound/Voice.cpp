#include "kit/sound/Voice.h"

#include <algorithm>
#include <cstring>

namespace kit::sound {
namespace {

constexpr int kBufferFrames = 1024;

}  // namespace

Voice::Voice(std::unique_ptr<OggDecoder> decoder)
    : decoder_(std::move(decoder)), frames_(size_t(kBufferFrames) * 2) {}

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

// Drops the frames already passed and decodes more. At the end of the stream a loop goes
// back to its start within the same buffer, so the resampler sees one unbroken run of
// frames across the seam; a one-shot closes the buffer with one silent frame to slide into.
void Voice::Refill() {
    const uint64_t index = position_ >> 32;
    const int drop = int(std::min<uint64_t>(index, uint64_t(count_)));
    if (drop > 0) {
        std::memmove(frames_.data(), frames_.data() + size_t(drop) * 2, size_t(count_ - drop) * 2 * sizeof(int16_t));
        count_ -= drop;
        position_ -= uint64_t(drop) << 32;
    }
    while (count_ < kBufferFrames) {
        const int got = decoder_->Read(frames_.data() + size_t(count_) * 2, kBufferFrames - count_);
        if (got > 0) {
            count_ += got;
            decodedThisPass_ += got;
            return;
        }
        // A pass that gave nothing would loop forever without a sound: it ends the voice.
        if (loopsLeft_ != 0 && decodedThisPass_ > 0 && decoder_->SeekFrame(loopStart_)) {
            if (loopsLeft_ > 0) --loopsLeft_;
            decodedThisPass_ = 0;
            continue;
        }
        frames_[size_t(count_) * 2] = 0;
        frames_[size_t(count_) * 2 + 1] = 0;
        ++count_;
        ended_ = true;
        return;
    }
}

void Voice::MixInto(int32_t* mix, int frames, int outRate) {
    if (state_ != State::Playing || outRate <= 0) return;
    if (rewind_) {
        rewind_ = false;
        count_ = 0;
        position_ = 0;
        ended_ = false;
        decodedThisPass_ = 0;
        if (!decoder_->SeekFrame(0)) {
            Finish();
            return;
        }
    }
    const uint64_t step = (uint64_t(decoder_->Rate()) << 32) / uint64_t(outRate);
    for (int n = 0; n < frames; ++n) {
        if (!Advance()) return;
        // Linear interpolation with a 15-bit fraction: exact when the rates are equal.
        const int32_t fraction = int32_t((position_ & 0xFFFFFFFFu) >> 17);
        const int16_t* a = frames_.data() + (position_ >> 32) * 2;
        const int16_t* b = a + 2;
        mix[2 * n] += a[0] + (((int32_t(b[0]) - a[0]) * fraction) >> 15);
        mix[2 * n + 1] += a[1] + (((int32_t(b[1]) - a[1]) * fraction) >> 15);
        position_ += step;
    }
    // A one-shot whose last frame has just gone out stops now, not one mix later.
    Advance();
}

bool Voice::Advance() {
    for (;;) {
        if ((position_ >> 32) + 1 < uint64_t(count_)) return true;
        if (ended_) {
            Finish();
            return false;
        }
        Refill();
    }
}

}  // namespace kit::sound
