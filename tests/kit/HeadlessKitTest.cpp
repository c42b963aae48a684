/*
 * Tests the headless kit backend: each test resets the core, installs settings holding a parsed
 * input script, and steps frames with Kit::SyncFrame on a virtual clock, reading mouse, keys,
 * joystick, time, render states and the frame buffer back through the kit's public calls. A script
 * line's leading number is the frame it takes effect in, counted from 0 and counted again from 0
 * after a wait ends. Capture settings write each presented frame as a PNG, the captions, the frame
 * hashes and quad lists to a folder, and any write that fails marks the capture as failed and ends
 * the run.
 */
#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/KitHooks.h"
#include "kit/KitInput.h"
#include "kit/render/DrawLog.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// ASSERT failures inside this void helper only leave the helper, so the calling test keeps
// running.
void Install(const char* scriptText, std::string captureDir = {}) {
    kit::ResetCore();
    kit::headless::Settings settings;
    std::string error;
    ASSERT_TRUE(kit::ParseInputScript(scriptText, settings.script, error)) << error;
    settings.captureDir = std::move(captureDir);
    kit::headless::Install(std::move(settings));
    ASSERT_TRUE(kit::IsHeadless());
    ASSERT_TRUE(Kit::Start());
}

MouseData Mouse() {
    MouseData m{};
    KitInput::GetMouseData(&m);
    return m;
}

TEST(HeadlessKit, ScriptedInputArrivesInItsFrameOnAVirtualClock) {
    Install("1 move 30 40\n"
            "1 press left\n"
            "2 release left\n"
            "2 keydown 0x2C\n"
            "3 keyup 0x2C\n"
            "3 wheel 120\n");
    std::vector<double> hookSeconds;
    // Records the seconds each frame hook call is given, to show the step length follows the frame
    // rate.
    kit::AddFrameHook([&](double s) { hookSeconds.push_back(s); });
    Kit::SetFrameRate(60);

    ASSERT_TRUE(Kit::SyncFrame(0));  // frame 0: nothing yet
    const double t0 = Kit::GetTime();
    EXPECT_EQ(Mouse().x, 0);
    EXPECT_FALSE(KitInput::GetKeyState(0x2C));

    // The clock moves by exactly one 1/60 s step per synced frame, and frame 1's move and press
    // are visible there.
    ASSERT_TRUE(Kit::SyncFrame(0));  // frame 1
    EXPECT_NEAR(Kit::GetTime() - t0, 1.0 / 60, 1e-9);
    EXPECT_EQ(Mouse().x, 30);
    EXPECT_EQ(Mouse().y, 40);
    EXPECT_EQ(Mouse().st_l, MOUSE_PUSH);

    ASSERT_TRUE(Kit::SyncFrame(0));  // frame 2
    EXPECT_EQ(Mouse().st_l, MOUSE_PULL);
    EXPECT_TRUE(KitInput::GetKeyState(0x2C));
    // The buffered key comes out once; a second read with the buffer empty returns false and
    // leaves -1 in place.
    std::int32_t key = -1;
    EXPECT_TRUE(KitInput::GetKeyBuffer(&key));
    EXPECT_EQ(key, 0x2C);
    key = -1;
    EXPECT_FALSE(KitInput::GetKeyBuffer(&key));
    EXPECT_EQ(key, -1) << "an empty buffer writes nothing";

    // The new rate applies from the next frame, so the clock stands at 2/60 + 1/120 s after frame
    // 3.
    Kit::SetFrameRate(120);
    ASSERT_TRUE(Kit::SyncFrame(0));  // frame 3
    EXPECT_FALSE(KitInput::GetKeyState(0x2C));
    EXPECT_FALSE(KitInput::GetKeyBuffer(&key));
    // A key release puts an entry in the buffer that reads as false but writes 0.
    EXPECT_EQ(key, 0) << "a release writes 0";
    EXPECT_EQ(Mouse().w, 120);
    EXPECT_NEAR(Kit::GetTime() - t0, 2.0 / 60 + 1.0 / 120, 1e-9);

    EXPECT_EQ(hookSeconds, (std::vector<double>{1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 120}));
}

TEST(HeadlessKit, AWaitHoldsTheScriptUntilItsCaptionClickingMeanwhile) {
    Install("0 move 10 10\n"
            "2 clickwait 3 -World-\n"
            "0 move 50 60\n"
            "2 press right\n");
    // The wait begins in frame 2 and clicks every three frames (push, release, free) until a
    // matching caption is set.
    const int expected[] = {MOUSE_FREE, MOUSE_FREE, MOUSE_PUSH, MOUSE_PULL, MOUSE_FREE, MOUSE_PUSH};
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(Kit::SyncFrame(0));
        EXPECT_EQ(Mouse().st_l, expected[frame]) << "frame " << frame;
        EXPECT_EQ(Mouse().x, 10);
        // Set in frame 1, the caption comes before the wait begins.
        Kit::SetCaption(frame == 1 ? "Game\x81\x40-World-" : "Game -Other-");
    }
    Kit::SetCaption("Game\x81\x40-World- Two");  // while a click of the wait holds the button
    // The next part's frame 0 releases the wait's held button and applies that part's move; its
    // right press arrives in frame 2 and is held afterwards.
    ASSERT_TRUE(Kit::SyncFrame(0));                   // the next part's frame 0
    EXPECT_EQ(Mouse().st_l, MOUSE_PULL) << "the wait's click ends";
    EXPECT_EQ(Mouse().x, 50);
    EXPECT_EQ(Mouse().y, 60);
    for (int frame = 1; frame < 5; ++frame) {
        ASSERT_TRUE(Kit::SyncFrame(0));
        EXPECT_EQ(Mouse().st_l, MOUSE_FREE) << "no more clicks after the wait, frame " << frame;
        EXPECT_EQ(Mouse().st_r, frame == 2 ? MOUSE_PUSH : frame > 2 ? MOUSE_HOLD : MOUSE_FREE) << frame;
    }
}

TEST(HeadlessKit, AWarpShowsInTheNextMouseBlock) {
    Install("0 move 50 60\n"
            "2 move 7 8\n");
    ASSERT_TRUE(Kit::SyncFrame(0));
    // The warp is not seen until the next sync, whose deltas run from (50, 60) to (100, 0): mx 50
    // and my -60.
    KitInput::SetMousePosition(100, 0);
    EXPECT_EQ(Mouse().x, 50) << "the current block stays as it was read";
    ASSERT_TRUE(Kit::SyncFrame(0));
    EXPECT_EQ(Mouse().x, 100);
    EXPECT_EQ(Mouse().y, 0);
    EXPECT_EQ(Mouse().mx, 50);
    EXPECT_EQ(Mouse().my, -60);
    ASSERT_TRUE(Kit::SyncFrame(0));
    EXPECT_EQ(Mouse().x, 7) << "later movement goes on from the warped position";
    // The scripted move to x 7 is measured from the warped x 100, hence mx -93.
    EXPECT_EQ(Mouse().mx, -93);
    EXPECT_EQ(kit::headless::Warps(), (std::vector<std::pair<int, int>>{{100, 0}}));
}

TEST(HeadlessKit, FocusLossHoldsTheFrameIn50MillisecondWaits) {
    Install("0 keydown 0x2D\n"
            "2 blur 3\n");
    ASSERT_TRUE(Kit::SyncFrame(0));
    ASSERT_TRUE(Kit::SyncFrame(0));
    EXPECT_TRUE(KitInput::GetKeyState(0x2D));
    const double before = Kit::GetTime();
    ASSERT_TRUE(Kit::SyncFrame(0));
    EXPECT_NEAR(Kit::GetTime() - before, 1.0 / 60 + 0.150, 1e-9);
    EXPECT_FALSE(KitInput::GetKeyState(0x2D)) << "keys held when focus went are let go";
    const double back = Kit::GetTime();
    ASSERT_TRUE(Kit::SyncFrame(0));
    EXPECT_NEAR(Kit::GetTime() - back, 1.0 / 60, 1e-9) << "pacing starts again after the wait";
}

TEST(HeadlessKit, SyncFrameFailsFromTheFrameTheWindowCloses) {
    // The close in frame 2 makes the third sync fail, and every sync after it fails too.
    Install("2 close\n");
    EXPECT_TRUE(Kit::SyncFrame(0));
    EXPECT_TRUE(Kit::SyncFrame(0));
    EXPECT_FALSE(Kit::SyncFrame(0));
    EXPECT_FALSE(Kit::SyncFrame(0));
}

TEST(HeadlessKit, ExitAndTheFrameLimitEndTheSync) {
    Install("");
    // With a limit of 2, the third sync fails after two presented frames.
    kit::SetFrameLimit(2);
    ASSERT_TRUE(Kit::SyncFrame(0));
    Kit3D::Present(0);
    ASSERT_TRUE(Kit::SyncFrame(0));
    Kit3D::Present(0);
    EXPECT_EQ(kit::headless::PresentedFrames(), 2);
    EXPECT_FALSE(Kit::SyncFrame(0));

    // Clearing the quit flag and setting the limit to 0 lets syncing go on, until Kit::Exit makes
    // the next sync fail.
    kit::Core().quit = false;
    kit::SetFrameLimit(0);
    ASSERT_TRUE(Kit::SyncFrame(0));
    Kit::Exit();
    EXPECT_FALSE(Kit::SyncFrame(0));
}

TEST(HeadlessKit, ShutdownHooksRunOnceLastFirst) {
    Install("");
    std::string order;
    kit::AddShutdownHook([&] { order += 'a'; });
    kit::AddShutdownHook([&] { order += 'b'; });
    EXPECT_TRUE(Kit3D::BeginScene());
    // Calling End twice runs the hooks only once, in reverse order of adding.
    Kit::End();
    Kit::End();
    EXPECT_EQ(order, "ba");
    EXPECT_FALSE(Kit3D::BeginScene()) << "no drawing once the device has stopped";
}

TEST(HeadlessKit, RenderStateCallsSetTheStatesAndClearFillsTheFrame) {
    Install("");
    Kit3D::SetFilterEnable(true);
    Kit3D::SetAlphaTestEnable(true);
    Kit3D::SetBlendingType(2);
    Kit3D::SetZTestEnable(true);
    Kit3D::SetZWriteEnable(true);
    const kit::RenderStates& s = kit::States();
    EXPECT_TRUE(s.filter);
    EXPECT_TRUE(s.alphaTest);
    EXPECT_EQ(s.blending, 2);
    EXPECT_TRUE(s.zTest);
    EXPECT_TRUE(s.zWrite);

    // The frame outlives a kit: its pixels are set here, whatever an earlier run left.
    kit::Frame().depth[7] = 3.0f;
    kit::Frame().color[7] = 0xFF445566u;
    // A depth clear resets depth to far and leaves the colour; a target clear fills the colour and
    // also reset depth index 9 here.
    Kit3D::Clear(Kit3D::kClearDepth, 0xFF112233u);
    EXPECT_EQ(kit::Frame().depth[7], kit::FrameBuffer::kFarDepth);
    EXPECT_EQ(kit::Frame().color[7], 0xFF445566u) << "a depth clear leaves the colour";
    kit::Frame().depth[9] = 3.0f;
    Kit3D::Clear(Kit3D::kClearTarget, 0xFF112233u);
    EXPECT_EQ(kit::Frame().color[639 * 480 - 1], 0xFF112233u);
    EXPECT_EQ(kit::Frame().depth[9], kit::FrameBuffer::kFarDepth);
}

// Skipping the shading belongs to the run that asked for it: the kit a later test starts
// afresh draws again.
TEST(HeadlessKit, AFreshKitDrawsAfterARunWithoutPixels) {
    // A run installed with drawPixels false leaves the colour untouched on a clear; after
    // ResetCore, a plain Start with no settings fills it again.
    kit::ResetCore();
    kit::headless::Settings blank;
    blank.drawPixels = false;
    kit::headless::Install(std::move(blank));
    ASSERT_TRUE(Kit::Start());
    kit::Frame().color[0] = 0;
    Kit3D::Clear(Kit3D::kClearTarget, 0xFF112233u);
    EXPECT_EQ(kit::Frame().color[0], 0u) << "no pixel is shaded";
    Kit::End();

    kit::ResetCore();
    ASSERT_TRUE(Kit::Start());
    Kit3D::Clear(Kit3D::kClearTarget, 0xFF112233u);
    EXPECT_EQ(kit::Frame().color[0], 0xFF112233u);
    Kit::End();
}

TEST(HeadlessKit, ScriptedJoystick) {
    // Buttons mask 0x12 sets bits 1 and 4, so buttons[1] and [4] are non-zero and buttons[0] is
    // zero; only device 0 exists, from frame 1 until the nojoystick in frame 2.
    Install("1 joystick -21846 300 0x12\n"
            "2 nojoystick\n");
    JoystickData pad{};
    ASSERT_TRUE(Kit::SyncFrame(0));
    EXPECT_FALSE(KitInput::GetJoystickData(0, &pad));
    ASSERT_TRUE(Kit::SyncFrame(0));
    ASSERT_TRUE(KitInput::GetJoystickData(0, &pad));
    EXPECT_FALSE(KitInput::GetJoystickData(1, &pad));
    EXPECT_EQ(pad.x, -21846);
    EXPECT_EQ(pad.y, 300);
    EXPECT_EQ(pad.buttons[0], 0);
    EXPECT_NE(pad.buttons[1], 0);
    EXPECT_NE(pad.buttons[4], 0);
    ASSERT_TRUE(Kit::SyncFrame(0));
    EXPECT_FALSE(KitInput::GetJoystickData(0, &pad));
}

TEST(HeadlessKit, CaptureWritesEveryPresentedFrameAndTheCaptions) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "kit-capture";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Install("", dir.string());
    std::string error;
    Kit::SetApplicationName("Game -Title-");
    ASSERT_TRUE(kit::CurrentBackend().OpenWindow({Kit::GetApplicationName(), 640, 480, true}, error));
    ASSERT_TRUE(Kit::SyncFrame(0));
    Kit3D::Clear(Kit3D::kClearTarget, 0xFF204080u);
    kit::Frame().color[1] = 0x80FFFFFFu;
    Kit3D::Present(0);
    Kit::SetCaption("Game\x81\x40-World-");  // a full-width space in Shift-JIS
    ASSERT_TRUE(Kit::SyncFrame(0));
    Kit3D::Present(0);

    int w = 0, h = 0, n = 0;
    // The first presented frame is frame-000001.png; its first pixel 0xFF204080 comes out as bytes
    // R 0x20, G 0x40, B 0x80, A 0xFF.
    unsigned char* pixels = stbi_load((dir / "frame-000001.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(pixels[0], 0x20);
    EXPECT_EQ(pixels[1], 0x40);
    EXPECT_EQ(pixels[2], 0x80);
    EXPECT_EQ(pixels[3], 0xFF);
    EXPECT_EQ(pixels[7], 0x80) << "alpha is kept";
    stbi_image_free(pixels);
    EXPECT_TRUE(std::filesystem::exists(dir / "frame-000002.png"));

    EXPECT_EQ(kit::headless::Captions(), (std::vector<std::string>{"Game -Title-", "Game\x81\x40-World-"}));
    std::ifstream log(dir / "captions.txt");
    std::stringstream text;
    text << log.rdbuf();
    // Each line of captions.txt is a frame index and the caption converted to UTF-8, the Shift-JIS
    // full-width space becoming U+3000.
    EXPECT_EQ(text.str(), "0 Game -Title-\n1 Game\u3000-World-\n");
}

TEST(HeadlessKit, AFrameThatCannotBeCapturedEndsTheRunAsFailed) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "kit-capture-lost";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Install("", dir.string());
    ASSERT_TRUE(Kit::SyncFrame(0));
    Kit3D::Present(0);
    EXPECT_FALSE(kit::headless::CaptureFailed());
    // Removing the folder after the first capture makes the second frame's write fail.
    std::filesystem::remove_all(dir);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Kit::SyncFrame(0));
    Kit3D::Present(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    EXPECT_TRUE(kit::headless::CaptureFailed());
    EXPECT_FALSE(Kit::SyncFrame(0)) << "the run ends there";
}

// The frame hashes are written out with the pictures, and the last of them when the kit ends:
// a full disk met only then still fails the run.
TEST(HeadlessKit, FrameHashesLostAtTheEndFailTheRun) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "kit-capture-hashes-lost";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // frames.txt is linked to /dev/full, so every write of the hashes fails.
    std::filesystem::create_symlink("/dev/full", dir / "frames.txt");
    kit::ResetCore();
    kit::headless::Settings settings;
    settings.captureDir = dir.string();
    settings.captureEvery = 100;
    kit::headless::Install(std::move(settings));
    ASSERT_TRUE(Kit::Start());
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(Kit::SyncFrame(0));
        Kit3D::Present(0);
    }
    testing::internal::CaptureStderr();
    // The failure is only reported when the kit ends, and it still marks the capture as failed.
    Kit::End();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write " + (dir / "frames.txt").string()),
              std::string::npos);
    EXPECT_TRUE(kit::headless::CaptureFailed());
}

// A folder in the list's way fails its opening; a full disk (/dev/full) only its writes.
TEST(HeadlessKit, AQuadListThatCannotBeWrittenEndsTheRunAsFailed) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "kit-capture-quads-lost";
    // Two passes: a folder named like the first quad list makes it fail to open, while a link to
    // /dev/full makes its writes fail.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "folder in the way");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (full) {
            std::filesystem::create_symlink("/dev/full", dir / "frame-000001.txt");
        } else {
            std::filesystem::create_directories(dir / "frame-000001.txt");
        }
        kit::ResetCore();
        kit::headless::Settings settings;
        settings.captureDir = dir.string();
        settings.captureQuads = true;
        kit::headless::Install(std::move(settings));
        ASSERT_TRUE(Kit::Start());

        testing::internal::CaptureStderr();
        ASSERT_TRUE(Kit::SyncFrame(0));
        kit::LogQuad({"sheet.lag[entry]", {1, 2, 40, 40}, {0, 0, 40, 40}});
        Kit3D::Present(0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write " + (dir / "frame-000001.txt").string()),
                  std::string::npos);
        EXPECT_TRUE(kit::headless::CaptureFailed());
        EXPECT_FALSE(Kit::SyncFrame(0)) << "the run ends there";
        // Turns the draw log off after each pass.
        kit::EnableDrawLog(false);
    }
}

}  // namespace
