#include "kit/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using kit::FramePacer;
constexpr std::int64_t S = FramePacer::kSecond;

TEST(FramePacer, DeadlinesAreExactFractionsOfASecond) {
    FramePacer pacer(60);
    const std::int64_t start = 5 * S;
    EXPECT_EQ(pacer.NextDeadline(start), start);
    std::int64_t deadline = start;
    for (int i = 1; i <= 600; ++i) deadline = pacer.NextDeadline(deadline);
    EXPECT_EQ(deadline, start + 10 * S) << "600 frames at 60 take exactly ten seconds";
}

TEST(FramePacer, ALateFrameKeepsItsDeadlineUnlessMoreThanAFrameLate) {
    FramePacer pacer(100);
    pacer.NextDeadline(0);
    // 15 ms into a 10 ms frame: late by half a frame, the schedule holds.
    EXPECT_EQ(pacer.NextDeadline(15'000'000), 10'000'000);
    EXPECT_EQ(pacer.NextDeadline(15'000'000), 20'000'000);
    // 41 ms: more than one frame past the 30 ms deadline, so the run starts again from now.
    EXPECT_EQ(pacer.NextDeadline(41'000'000), 41'000'000);
    EXPECT_EQ(pacer.NextDeadline(41'000'000), 51'000'000);
}

TEST(FramePacer, RateChangeContinuesFromTheLastDeadline) {
    FramePacer pacer(60);
    pacer.NextDeadline(0);
    pacer.NextDeadline(0);  // due at 1/60 s
    pacer.SetRate(120);
    EXPECT_EQ(pacer.Rate(), 120);
    EXPECT_EQ(pacer.NextDeadline(0), S / 60 + S / 120);
    pacer.SetRate(0);
    EXPECT_EQ(pacer.Rate(), 1);
}

TEST(FramePacer, ResyncStartsANewRun) {
    FramePacer pacer(50);
    pacer.NextDeadline(0);
    pacer.Resync(3 * S);
    EXPECT_EQ(pacer.NextDeadline(3 * S), 3 * S + S / 50);
}

}  // namespace
