// The game's own command-line options and the headless capture for long replays.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "source/schedule/LaunchOptions.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/StageSelectGlobals.h"

namespace {

// Points each char* at the buffer of a string in words, which is a by-value copy that outlives the
// call. TakeLaunchOptions removes the options it consumes from args, and the words left over are
// turned back into strings in their remaining order.
std::vector<std::string> Take(std::vector<std::string> words, LaunchOptions& options, std::string& error,
                              bool& ok) {
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    ok = TakeLaunchOptions(args, options, error);
    return {args.begin(), args.end()};
}

// Only --stage and --seed are consumed, each with its value. --headless and --frames stay in the
// list for other parsers. 4294967295 is the largest 32-bit unsigned value and is accepted.
TEST(LaunchOptions, GameOptionsAreTakenOutAndTheRestKept) {
    LaunchOptions options;
    std::string error;
    bool ok = false;
    const auto rest = Take({"sornel", "--headless", "--stage", "data/mainmap/1-1.bin", "--frames", "9", "--seed",
                            "4294967295"},
                           options, error, ok);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(rest, (std::vector<std::string>{"sornel", "--headless", "--frames", "9"}));
    EXPECT_EQ(options.stage, "data/mainmap/1-1.bin");
    EXPECT_EQ(options.seed, 4294967295u);
}

// The cases are a missing value, a 4097-character path, an empty path, a negative seed, a seed one
// above the 32-bit maximum and a seed with trailing letters. Each must fail and leave a non-empty
// error.
TEST(LaunchOptions, BadValuesAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"sornel", "--stage"},
        {"sornel", "--stage", std::string(4097, 'm')},  // longer than any path
        {"sornel", "--stage", ""},
        {"sornel", "--seed", "-1"},
        {"sornel", "--seed", "4294967296"},
        {"sornel", "--seed", "12x"},
    };
    for (const auto& words : cases) {
        LaunchOptions options;
        std::string error;
        bool ok = true;
        Take(words, options, error, ok);
        EXPECT_FALSE(ok) << words.back();
        EXPECT_FALSE(error.empty());
    }
}

// A stage path makes the in-stage scene the first scene, copies the path into StagePath, turns on
// LessonMode, which other tests show saves nothing, and passes the seed through.
TEST(LaunchOptions, StageStartsTheInStageSceneWithoutSaving) {
    LaunchOptions options;
    options.stage = "data/bossmap/pellun.bin";
    options.seed = 5;
    ApplyLaunchOptions(options);
    EXPECT_EQ(FirstScene, SceneMain);
    EXPECT_STREQ(StagePath, "data/bossmap/pellun.bin");
    EXPECT_EQ(LessonMode, 1);
    EXPECT_EQ(LaunchSeed, 5u);
}

// With captureEvery 3 over seven frames numbered from 1, only frames 3 and 6 are written as
// pictures. frames.txt still gets one "number hash" line per frame, each hash 16 characters long.
TEST(HeadlessCapture, EveryNthFrameAsPictureAndEveryFrameHashed) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "capture_every";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The core is reset before the headless settings are installed, so nothing from an earlier
    // test's run carries into this capture.
    kit::ResetCore();
    kit::headless::Settings settings;
    settings.captureDir = dir.string();
    settings.captureEvery = 3;
    kit::headless::Install(std::move(settings));
    ASSERT_TRUE(Kit::Start());
    for (int frame = 0; frame < 7; ++frame) {
        ASSERT_TRUE(Kit::SyncFrame(0));
        Kit3D::Clear(Kit3D::kClearTarget, frame < 5 ? 0xFF000000u : 0xFF102030u);
        Kit3D::Present(0);
    }
    Kit::End();
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path().filename().string());
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{"frame-000003.png", "frame-000006.png"}));
    std::ifstream hashes(dir / "frames.txt");
    std::vector<std::pair<int, std::string>> lines;
    int frame = 0;
    std::string hash;
    while (hashes >> frame >> hash) lines.emplace_back(frame, hash);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_EQ(lines[6].first, 7);
    EXPECT_EQ(lines[0].second.size(), 16u);
    EXPECT_EQ(lines[0].second, lines[4].second);  // the same picture, the same hash
    EXPECT_NE(lines[4].second, lines[5].second);
    std::filesystem::remove_all(dir);
}

}  // namespace
