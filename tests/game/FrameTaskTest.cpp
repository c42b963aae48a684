#include "GameHarness.h"
#include "tests/game/GameStateTest.h"

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "source/task/TaskSystem.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class FrameTask : public gametest::GameStateTest {};

using gametest::RunGame;

// The title's update u runs in frame u + 1 (frame 0 is its loading pass), so a script line
// for frame f is seen by update f - 1.
TEST_F(FrameTask, KeyCommandsFireOncePerPressAsTheKeyBufferAllows) {
    const struct {
        std::int32_t keyNow;
        bool fires;
    } expected[] = {
        {0, false},
        {0x2C, true},   // Z pressed and held ...
        {0x2C, false},  // ... frames without events keep the value
        {0x2C, false},
        {0x2C, false},
        {0, false},     // Z released
        {0, false},
        {0x2D, true},   // X pressed and released in one frame: the release is dropped
        {0x2D, false},
        {0x2D, false},  // X pressed again while KeyNow still holds it: no command
        {0, false},
        {0, false},
        {0x2E, true},   // C and Z in one frame: only C, the first, is seen
        {0, false},     // both released: the first event, C's release
        {0, false},
    };
    const int frames = static_cast<int>(std::size(expected));
    std::vector<std::int32_t> keys;
    std::vector<bool> fired;
    RunGame("2 keydown 0x2C\n"
            "6 keyup 0x2C\n"
            "8 keydown 0x2D\n"
            "8 keyup 0x2D\n"
            "10 keydown 0x2D\n"
            "11 keyup 0x2D\n"
            "13 keydown 0x2E\n"
            "13 keydown 0x2C\n"
            "14 keyup 0x2E\n"
            "14 keyup 0x2C\n",
            {{SceneTitle, frames, SceneQuit, [&](int) {
                  keys.push_back(KeyNow);
                  fired.push_back(KeyNow != 0 && KeyNow != KeyPrev);
              }}});
    ASSERT_EQ(keys.size(), std::size(expected));
    for (int u = 0; u < frames; ++u) {
        EXPECT_EQ(keys[u], expected[u].keyNow) << "update " << u;
        EXPECT_EQ(fired[u], expected[u].fires) << "update " << u;
    }
}

TEST_F(FrameTask, AFreshClickNeedsTheButtonUpAFrameBefore) {
    std::vector<bool> fresh;
    RunGame("2 press left\n"      // update 1: fresh
            "4 release left\n"    // update 3: released
            "5 press left\n"      // update 4: the previous block says "released", not fresh
            "6 release left\n"
            "8 press left\n"      // update 7: pressed and released in one frame: fresh
            "8 release left\n"
            "9 press right\n",    // another button: not a left click
            {{SceneTitle, 10, SceneQuit, [&](int) {
                  fresh.push_back(MouseNow.click_l && MousePrev.st_l == MOUSE_FREE);
              }}});
    EXPECT_EQ(fresh, (std::vector<bool>{false, true, false, false, false, false, false, true, false, false}));
}

TEST_F(FrameTask, AWarpReachesTheNextMouseBlockTruncatedTowardZero) {
    std::vector<std::pair<int, int>> seen;
    RunGame("0 move 10 20\n", {{SceneTitle, 4, SceneQuit, [&](int u) {
                                    seen.emplace_back(MouseNow.x, MouseNow.y);
                                    if (u == 1) WarpMouse(100.9f, -0.5f);
                                }}});
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{10, 20}, {10, 20}, {100, 0}, {100, 0}}));
}

TEST_F(FrameTask, WarpsOfFloatsNoIntHoldsAreClamped) {
    kit::ResetCore();
    kit::headless::Install({});
    const struct {
        float x, y;
        std::pair<int, int> to;
    } cases[] = {
        {-7.9f, 7.9f, {-7, 7}},
        {3e9f, -3e9f, {2147483647, -2147483647 - 1}},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, {0, 1}},
    };
    for (const auto& c : cases) {
        WarpMouse(c.x, c.y);
        EXPECT_EQ(kit::headless::Warps().back(), c.to);
    }
}

TEST_F(FrameTask, TheFrameTaskKeepsThisFramesBlockAsThePreviousOne) {
    std::vector<int> prevX;
    std::vector<int> moved;
    RunGame("1 move 5 0\n"
            "2 move 6 0\n"
            "3 move 7 0\n",
            {{SceneTitle, 3, SceneQuit, [&](int) {
                  prevX.push_back(MousePrev.x);
                  moved.push_back(MouseNow.mx);
              }}});
    EXPECT_EQ(prevX, (std::vector<int>{0, 5, 6}));
    EXPECT_EQ(moved, (std::vector<int>{5, 1, 1}));
}

TEST_F(FrameTask, GameButtonsFromKeysAndJoystick) {
    kit::ResetCore();
    kit::headless::Settings settings;
    std::string error;
    ASSERT_TRUE(kit::ParseInputScript("1 joystick 21845 -21845\n"
                                      "2 joystick 21846 -21846\n"
                                      "3 joystick -21846 21846 0x1F\n"
                                      "4 joystick 0 0 0x20\n"
                                      "4 keydown 0xC8\n"   // up
                                      "4 keydown 0x4B\n"   // numpad 4
                                      "5 keydown 0x2A\n"   // left Shift
                                      "5 keydown 0x01\n"   // Esc
                                      "5 nojoystick\n"
                                      "6 keyup 0xC8\n",
                                      settings.script, error));
    kit::headless::Install(std::move(settings));
    ASSERT_TRUE(Kit::Start());
    const struct {
        std::int32_t buttons, pressed, released, held;
    } expected[] = {
        {0, 0, 0, 0},
        {0, 0, 0, 0},                    // exactly +-21845 is not pushed
        {8 | 1, 8 | 1, 0, 0},            // right and up
        {4 | 2 | 16 | 32 | 64 | 128 | 256, 4 | 2 | 496, 8 | 1, 0},  // left, down, buttons 0-4
        {1 | 4, 1, 2 | 496, 4},          // button 5 counts for nothing
        {1 | 4 | 128 | 256, 128 | 256, 0, 1 | 4},
        {4 | 128 | 256, 0, 1, 4 | 128 | 256},
    };
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_TRUE(Kit::SyncFrame(0));
        UpdatePadButtons();
        EXPECT_EQ(PadButtons, expected[f].buttons);
        EXPECT_EQ(PadPressed, expected[f].pressed);
        EXPECT_EQ(PadReleased, expected[f].released);
        EXPECT_EQ(PadHeld, expected[f].held);
    }
}

}  // namespace
