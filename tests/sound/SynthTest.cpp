// The synthesizer's loops join without a click; its sounds repeat exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tools/audio/Synth.h"

namespace {

// The largest jump between neighbouring frames inside the sound, and across the seam from
// its last frame to its first.
std::pair<int, int> Steps(const audio::Pcm& pcm) {
    int inside = 0;
    for (size_t i = 1; i < pcm.samples.size(); ++i) inside = std::max(inside, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
    return {inside, std::abs(pcm.samples.front() - pcm.samples.back())};
}

TEST(Synth, LoopsJoinWithoutAClick) {
    struct Case {
        const char* what;
        audio::Pcm pcm;
    };
    const audio::Envelope flat{0.0, 0.0, 1.0, 0.0};
    audio::ToneSpec low;
    low.frequency = 97.0;
    low.seconds = 0.37;
    low.envelope = flat;
    const Case cases[] = {
        {"loop tone", audio::LoopTone(audio::Wave::Sine, 441.3, 0.31, 0.8)},
        {"loop triangle", audio::LoopTone(audio::Wave::Triangle, 123.0, 0.2, 0.8)},
        {"tone made to loop", audio::MakeLoop(audio::Tone(low), 0.05)},
        {"melody", audio::Melody({{60, 1}, {-1, 0.5}, {64, 0.5}, {67, 2}}, 240.0, audio::Wave::Square, 0.4, {})},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.pcm.samples.size(), 100u) << c.what;
        const auto [inside, seam] = Steps(c.pcm);
        EXPECT_LE(seam, std::max(inside, 1)) << c.what;
    }
}

TEST(Synth, MakeLoopBlendsTheTailIntoTheHead) {
    audio::Pcm ramp{1000, 1, {}};
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(int16_t(i * 10));
    const audio::Pcm loop = audio::MakeLoop(ramp, 0.02);  // 20 frames
    ASSERT_EQ(loop.samples.size(), 80u);
    EXPECT_EQ(loop.samples[0], 800);  // the frame that followed the kept part's last frame
    EXPECT_EQ(loop.samples[10], (100 + 900) / 2);
    EXPECT_EQ(loop.samples[79], 790);
    EXPECT_EQ(audio::MakeLoop(ramp, 5.0).samples.size(), 50u);
}

TEST(Synth, SameArgumentsSameSamples) {
    EXPECT_EQ(audio::Noise(0.1, 0.5, 42, {}).samples, audio::Noise(0.1, 0.5, 42, {}).samples);
    EXPECT_NE(audio::Noise(0.1, 0.5, 42, {}).samples, audio::Noise(0.1, 0.5, 43, {}).samples);
    audio::ToneSpec sweep;
    sweep.endFrequency = 880.0;
    EXPECT_EQ(audio::Tone(sweep).samples, audio::Tone(sweep).samples);
    EXPECT_EQ(audio::Tone(sweep).Frames(), 11025);
}

}  // namespace
