// The play states of a sound and the samples the mixer makes of them.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SoundFixtures.h"
#include "kit/sound/Mixer.h"

namespace {

using kit::sound::Mixer;

// The mixer runs at the same rate as the test sound, which Distinct makes at 44100 by default. So
// the sound comes out at one output frame per source frame, and expected runs can index the
// reference frame by frame.
constexpr int kRate = 44100;
constexpr int kLength = 4410;  // frames of the test sound

struct Fixture {
    // The sound is encoded once and decoded once. reference holds its decoded interleaved stereo
    // samples, and every expected run is read from it.
    std::vector<uint8_t> bytes = audio::EncodeOgg(soundtest::Distinct(double(kLength) / kRate));
    std::vector<int16_t> reference = soundtest::DecodeAll(bytes);
};

// Built on first use and kept for the whole run, so every test here shares one encode and one
// decode.
const Fixture& Sound() {
    static const Fixture fixture;
    return fixture;
}

// Output is interleaved stereo, two samples a frame, so the buffer holds 2 * frames values and one
// Mix call fills them all.
std::vector<int16_t> Mix(Mixer& mixer, int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// A run of the expected output: frames of the sound from `from` on, or silence (from -1).
struct Run {
    int from;
    int count;
};

// Concatenates the runs in order. A run {1000, 500} copies reference frames 1000 to 1499, both
// sides, and {-1, 300} adds 300 frames of zeros. Runs from the sound must stay inside its kLength
// frames.
std::vector<int16_t> Expected(const std::vector<Run>& runs) {
    const std::vector<int16_t>& ref = Sound().reference;
    std::vector<int16_t> out;
    for (const Run& run : runs)
        for (int i = 0; i < run.count; ++i) {
            out.push_back(run.from < 0 ? 0 : ref[size_t(run.from + i) * 2]);
            out.push_back(run.from < 0 ? 0 : ref[size_t(run.from + i) * 2 + 1]);
        }
    return out;
}

// The mixer calls a step can make; the three loop ops differ only in the count and loop start they
// pass.
enum class Op { Play, Loop, LoopFrom1000, LoopTwice, Stop, Toggle, Mix };

struct Step {
    Op op;
    // What IsPlaying must report once the step is done; it is checked after every step, mixes
    // included.
    bool playingAfter;
    std::vector<Run> output = {};  // for Op::Mix: what the mix gives
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

TEST(Mixer, PlayStates) {
    // The runs below assume the decoded sound is exactly kLength frames. With any other length a
    // run like {1000, L - 1000} would no longer end at the sound's last frame.
    ASSERT_EQ(int(Sound().reference.size()), 2 * kLength);
    const int L = kLength;
    const std::vector<Scenario> scenarios = {
        {"a one-shot plays to its end, stops and rewinds",
         {{Op::Play, true},
          {Op::Mix, true, {{0, 1000}}},
          {Op::Mix, false, {{1000, L - 1000}}},
          {Op::Mix, false, {{-1, 300}}},
          {Op::Play, true},
          {Op::Mix, true, {{0, 300}}}}},
        {"an ending one-shot leaves the rest of the mix silent",
         {{Op::Play, true}, {Op::Mix, false, {{0, L}, {-1, 500}}}}},
        {"play on a playing sound lets it run on",
         {{Op::Play, true}, {Op::Mix, true, {{0, 1000}}}, {Op::Play, true}, {Op::Mix, true, {{1000, 1000}}}}},
        {"play resumes a paused sound",
         {{Op::Play, true},
          {Op::Mix, true, {{0, 1000}}},
          {Op::Toggle, false},
          {Op::Mix, false, {{-1, 500}}},
          {Op::Play, true},
          {Op::Mix, true, {{1000, 500}}}}},
        {"toggling twice pauses and goes on",
         {{Op::Play, true},
          {Op::Mix, true, {{0, 1000}}},
          {Op::Toggle, false},
          {Op::Mix, false, {{-1, 100}}},
          {Op::Toggle, true},
          {Op::Mix, true, {{1000, 100}}}}},
        {"toggling a stopped sound does nothing",
         {{Op::Toggle, false}, {Op::Mix, false, {{-1, 100}}}, {Op::Toggle, false}, {Op::Play, true},
          {Op::Mix, true, {{0, 100}}}}},
        {"stop rewinds and clears the pause",
         {{Op::Play, true},
          {Op::Mix, true, {{0, 1000}}},
          {Op::Toggle, false},
          {Op::Stop, false},
          {Op::Toggle, false},
          {Op::Mix, false, {{-1, 100}}},
          {Op::Play, true},
          {Op::Mix, true, {{0, 100}}}}},
        {"a loop wraps without a gap",
         {{Op::Loop, true}, {Op::Mix, true, {{0, L}, {0, L}, {0, 500}}}}},
        {"play-loop on a playing sound restarts it",
         {{Op::Loop, true}, {Op::Mix, true, {{0, 1000}}}, {Op::Loop, true}, {Op::Mix, true, {{0, 100}}}}},
        {"play-loop turns a playing one-shot into a loop from the start",
         {{Op::Play, true}, {Op::Mix, true, {{0, 1000}}}, {Op::Loop, true}, {Op::Mix, true, {{0, L}, {0, 10}}}}},
        {"play-loop resumes a paused sound, looping",
         {{Op::Play, true},
          {Op::Mix, true, {{0, 1000}}},
          {Op::Toggle, false},
          {Op::Loop, true},
          {Op::Mix, true, {{1000, L - 1000}, {0, 10}}}}},
        {"play on a paused loop keeps it looping",
         {{Op::Loop, true},
          {Op::Mix, true, {{0, 100}}},
          {Op::Toggle, false},
          {Op::Play, true},
          {Op::Mix, true, {{100, L - 100}, {0, 100}}}}},
        {"stop ends a loop; play then plays once",
         {{Op::Loop, true},
          {Op::Mix, true, {{0, L}, {0, 10}}},
          {Op::Stop, false},
          {Op::Play, true},
          {Op::Mix, false, {{0, L}, {-1, 10}}}}},
        {"a counted loop plays its passes and stops",
         {{Op::LoopTwice, true}, {Op::Mix, true, {{0, L}, {0, L - 1}}}, {Op::Mix, false, {{L - 1, 1}, {-1, 5}}}}},
        {"repeats resume at the loop start",
         {{Op::LoopFrom1000, true}, {Op::Mix, true, {{0, L}, {1000, L - 1000}, {1000, 20}}}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A fresh mixer and voice for each scenario, so no position or pause carries over from one
        // scenario into the next.
        Mixer mixer(kRate);
        std::vector<std::unique_ptr<kit::sound::Voice>> copies;
        copies.push_back(soundtest::VoiceOf(Sound().bytes));
        // Add takes the list of copies and returns one handle. The second argument of the calls
        // below picks a copy, and here only copy 0 exists.
        const int h = mixer.Add(std::move(copies));
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (step.op) {
            case Op::Play: mixer.Play(h, 0); break;
            // With a count of -1 the scenarios expect wrap after wrap and no end.
            case Op::Loop: mixer.PlayLoop(h, -1, 0, 0); break;
            // The third argument is where repeats resume; the first pass still starts at frame 0,
            // as the last scenario expects.
            case Op::LoopFrom1000: mixer.PlayLoop(h, -1, 1000, 0); break;
            // With a count of 1 the counted-loop scenario expects two whole passes and then a
            // stop.
            case Op::LoopTwice: mixer.PlayLoop(h, 1, 0, 0); break;
            case Op::Stop: mixer.Stop(h, 0); break;
            case Op::Toggle: mixer.TogglePause(h, 0); break;
            case Op::Mix: {
                const std::vector<int16_t> want = Expected(step.output);
                // The number of frames to mix comes from the expected runs: half their sample
                // count.
                EXPECT_EQ(Mix(mixer, int(want.size() / 2)), want);
                break;
            }
            }
            EXPECT_EQ(mixer.IsPlaying(h, 0), step.playingAfter);
        }
    }
}

TEST(Mixer, UnknownHandlesAndCopiesDoNothing) {
    Mixer mixer(kRate);
    std::vector<std::unique_ptr<kit::sound::Voice>> copies;
    copies.push_back(soundtest::VoiceOf(Sound().bytes));
    const int h = mixer.Add(std::move(copies));
    // Four bad targets: a negative handle, a handle never issued, a copy index past the only copy,
    // and a negative copy index.
    for (auto [handle, copy] : {std::pair{-1, 0}, {h + 1, 0}, {h, 1}, {h, -1}}) {
        mixer.Play(handle, copy);
        mixer.PlayLoop(handle, -1, 0, copy);
        mixer.TogglePause(handle, copy);
        EXPECT_FALSE(mixer.IsPlaying(handle, copy));
        mixer.Stop(handle, copy);
        // The real handle is spared, so the checks below can show it was left stopped and still
        // plays.
        if (handle != h) mixer.Release(handle);
    }
    EXPECT_FALSE(mixer.IsPlaying(h, 0));
    // Nothing was started, so the whole mix is silent.
    EXPECT_EQ(Mix(mixer, 64), Expected({{-1, 64}}));
    mixer.Play(h, 0);  // the real sound was never touched by the calls above
    EXPECT_EQ(Mix(mixer, 64), Expected({{0, 64}}));
}

TEST(Mixer, CopiesPlayIndependentlyAndSumClamped) {
    // At 0.9 amplitude, two copies of this square wave added together go past the 16-bit range and
    // force clamping.
    const audio::Pcm loud = audio::LoopTone(audio::Wave::Square, 441.0, 0.1, 0.9);
    const std::vector<uint8_t> bytes = audio::EncodeOgg(loud);
    const std::vector<int16_t> one = soundtest::DecodeAll(bytes);
    Mixer mixer(kRate);
    std::vector<std::unique_ptr<kit::sound::Voice>> copies;
    copies.push_back(soundtest::VoiceOf(bytes));
    copies.push_back(soundtest::VoiceOf(bytes));
    const int h = mixer.Add(std::move(copies));
    mixer.Play(h, 0);
    // Copy 0 plays alone for 100 frames and comes out unchanged.
    EXPECT_EQ(Mix(mixer, 100), std::vector<int16_t>(one.begin(), one.begin() + 200));
    mixer.Play(h, 1);
    EXPECT_TRUE(mixer.IsPlaying(h, 1));
    const std::vector<int16_t> both = Mix(mixer, 1000);
    bool clamped = false;
    for (size_t i = 0; i < both.size(); ++i) {
        // Copy 0 is 100 frames, 200 samples, ahead of copy 1. The sum is taken in 32 bits so it
        // can pass 32767 before clamping; 30000 + 30000 = 60000 must come out as 32767.
        const int32_t sum = int32_t(one[200 + i]) + one[i];
        ASSERT_EQ(both[i], std::clamp(sum, -32768, 32767)) << i;
        clamped = clamped || sum > 32767 || sum < -32768;
    }
    // Without at least one clamped sample, the loop above would not have tested clamping at all.
    EXPECT_TRUE(clamped);
}

TEST(Mixer, LoopSeamIsContinuous) {
    // A loop whose end leads smoothly into its start must come out of the mixer with the
    // seam as smooth as any other stretch: no gap, no repeated frame, no click.
    const audio::Pcm pcm = audio::LoopTone(audio::Wave::Sine, 440.0, 0.25, 0.6);
    const std::vector<uint8_t> bytes = audio::EncodeOgg(pcm);
    const std::vector<int16_t> one = soundtest::DecodeAll(bytes);
    const size_t frames = one.size() / 2;
    // The encoder and decoder must keep the length exactly, or the modulo below would not line up
    // with the loop.
    ASSERT_EQ(int64_t(frames), pcm.Frames());
    Mixer mixer(kRate);
    std::vector<std::unique_ptr<kit::sound::Voice>> copies;
    copies.push_back(soundtest::VoiceOf(bytes));
    const int h = mixer.Add(std::move(copies));
    mixer.PlayLoop(h, -1, 0, 0);
    // Three passes give two seams to check.
    const std::vector<int16_t> out = Mix(mixer, int(3 * frames));
    int maxStep = 0, seamStep = 0;
    for (size_t i = 1; i < out.size() / 2; ++i) {
        // Left side only. Output frame i must be source frame i mod frames, so a gap or a repeated
        // frame at a seam fails here, before any step is measured.
        ASSERT_EQ(out[2 * i], one[2 * (i % frames)]) << "frame " << i;
        const int step = std::abs(out[2 * i] - out[2 * (i - 1)]);
        // Frames whose index is a multiple of the length are the first after a seam. Their step
        // from the previous frame is kept apart from all the others.
        if (i % frames == 0) seamStep = std::max(seamStep, step);
        else maxStep = std::max(maxStep, step);
    }
    // A 440 Hz sine at 0.6 moves at most about 1230 a frame; the seam may not jump further.
    EXPECT_LE(seamStep, maxStep + maxStep / 10);
}

TEST(Mixer, ConvertsTheSampleRate) {
    // At half the mixer's rate every source frame comes out twice: once as it is and once
    // halfway to the next one; the last frame slides to silence.
    const std::vector<uint8_t> bytes = audio::EncodeOgg(soundtest::Distinct(0.1, kRate / 2));
    const std::vector<int16_t> source = soundtest::DecodeAll(bytes);
    const size_t frames = source.size() / 2;
    Mixer mixer(kRate);
    std::vector<std::unique_ptr<kit::sound::Voice>> copies;
    copies.push_back(soundtest::VoiceOf(bytes));
    const int h = mixer.Add(std::move(copies));
    mixer.Play(h, 0);
    // Two output frames per source frame covers the whole sound, after which the one-shot must
    // have ended.
    const std::vector<int16_t> out = Mix(mixer, int(2 * frames));
    EXPECT_FALSE(mixer.IsPlaying(h, 0)) << "a one-shot at half rate lasts twice its frames";
    for (size_t i = 0; i < frames; ++i) {
        // The frame after the last one counts as 0, so the last in-between output lies halfway to
        // silence.
        const int a = source[2 * i], b = i + 1 < frames ? source[2 * i + 2] : 0;
        ASSERT_EQ(out[4 * i], a) << i;
        // Halfway in 15-bit fixed point, since 16384 is half of 32768. For a = 100 and b = 300:
        // (200 * 16384) >> 15 = 100, giving 200. A negative difference rounds down, so a = 0 and b
        // = -3 gives -2.
        ASSERT_EQ(out[4 * i + 2], a + ((b - a) * 16384 >> 15)) << i;
    }

    // Twice the mixer's rate: every other frame.
    const std::vector<uint8_t> fast = audio::EncodeOgg(soundtest::Distinct(0.1, kRate * 2));
    const std::vector<int16_t> fastSource = soundtest::DecodeAll(fast);
    Mixer mixer2(kRate);
    std::vector<std::unique_ptr<kit::sound::Voice>> copies2;
    copies2.push_back(soundtest::VoiceOf(fast));
    const int h2 = mixer2.Add(std::move(copies2));
    mixer2.Play(h2, 0);
    // Samples divided by four is half the source frames, which is the number of output frames a
    // source at twice the rate fills.
    const size_t half = fastSource.size() / 4;
    const std::vector<int16_t> out2 = Mix(mixer2, int(half));
    // Output frame i is source frame 2i; its left sample sits at index 4i.
    for (size_t i = 0; i < half; ++i) ASSERT_EQ(out2[2 * i], fastSource[4 * i]) << i;
    EXPECT_FALSE(mixer2.IsPlaying(h2, 0));
}

TEST(Mixer, ReleaseWhileTheMixerThreadRuns) {
    Mixer mixer(kRate);
    // Written by the main thread while the mixing thread reads it, hence atomic.
    std::atomic<bool> done{false};
    // Mixes without pause, like an audio callback, while the loop below adds, plays, pauses and
    // releases sounds.
    std::thread audio([&] {
        std::vector<int16_t> out(2 * 256);
        while (!done) mixer.Mix(out.data(), 256);
    });
    for (int round = 0; round < 200; ++round) {
        std::vector<std::unique_ptr<kit::sound::Voice>> copies;
        copies.push_back(soundtest::VoiceOf(Sound().bytes));
        copies.push_back(soundtest::VoiceOf(Sound().bytes));
        const int h = mixer.Add(std::move(copies));
        // Odd rounds also loop copy 1, so a release sometimes meets two active copies.
        if (round % 2) mixer.PlayLoop(h, -1, 0, 1);
        mixer.Play(h, 0);
        if (round % 3 == 0) std::this_thread::yield();
        if (round % 5 == 0) mixer.TogglePause(h, 0);
        // Released while the other thread may be mixing it; afterwards the handle must read as not
        // playing.
        mixer.Release(h);
        EXPECT_FALSE(mixer.IsPlaying(h, 0));
    }
    // The thread holds mixer and done by reference, so it is stopped and joined before either goes
    // out of scope.
    done = true;
    audio.join();
}

}  // namespace
