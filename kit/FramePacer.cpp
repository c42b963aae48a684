/*
 * Gives each frame a deadline from an anchor and a frame count, and rebases both on rate changes
 * and late frames.
 */
#include "FramePacer.h"

#include <algorithm>

namespace kit {

FramePacer::FramePacer(int framesPerSecond) : rate_(std::max(1, framesPerSecond)) {}

void FramePacer::SetRate(int framesPerSecond) {
    framesPerSecond = std::max(1, framesPerSecond);
    if (framesPerSecond == rate_) return;
    if (started_) {
        // Rebases on the current deadline: at 60 fps, frame 30 becomes the anchor, 500 ms after
        // the old one.
        anchor_ = Due(frame_);
        frame_ = 0;
    }
    rate_ = framesPerSecond;
}

std::int64_t FramePacer::NextDeadline(std::int64_t now) {
    if (!started_) {
        Resync(now);
        return now;
    }
    ++frame_;
    const std::int64_t deadline = Due(frame_);
    if (now - deadline > kSecond / rate_) {
        Resync(now);
        return now;
    }
    return deadline;
}

void FramePacer::Resync(std::int64_t now) {
    started_ = true;
    anchor_ = now;
    frame_ = 0;
}

}  // namespace kit
