#pragma once
// Frame deadlines on a monotonic clock: frame n of a run at f frames per second is due at
// anchor + n / f seconds, so rounding never accumulates. A frame that comes more than one
// frame period late starts a new run from now instead of bursting to catch up.

#include <cstdint>

namespace kit {

class FramePacer {
public:
    static constexpr std::int64_t kSecond = 1'000'000'000;

    explicit FramePacer(int framesPerSecond = 60);

    // Keeps the deadline already reached and counts the following frames at the new rate.
    void SetRate(int framesPerSecond);
    int Rate() const { return rate_; }

    // The time (nanoseconds, same clock as `now`) until which the next frame waits; `now`
    // itself for the first frame and after a resync. A slightly late frame gets its past
    // deadline back, which means no wait.
    std::int64_t NextDeadline(std::int64_t now);
    // Starts a new run from `now` (after the program stood still, for instance).
    void Resync(std::int64_t now);

private:
    std::int64_t Due(std::int64_t frame) const { return anchor_ + frame * kSecond / rate_; }

    int rate_;
    bool started_ = false;
    std::int64_t anchor_ = 0;
    std::int64_t frame_ = 0;
};

}  // namespace kit
