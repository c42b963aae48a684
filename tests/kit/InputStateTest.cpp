/*
 * Checks how InputState turns button, cursor, wheel and key calls made between refreshes into the
 * per-frame view read through Mouse, NextKey and KeyDown. Refresh folds in the calls made since
 * the previous one, so each expectation on that view is read after a Refresh.
 */
#include "kit/InputState.h"

#include <gtest/gtest.h>

namespace {

using kit::InputState;
using kit::MouseButton;

// A release followed by a press while the button is held keeps HOLD with click set, so no PULL
// shows. The double-click flag set by "2" lasts for that one refresh only.
TEST(InputState, ButtonStatesFollowEachRefresh) {
    // Each row acts before one refresh and names the left button's flags after it.
    const struct {
        const char* acts;  // d = down, u = up, 2 = down as a double click
        bool click;
        bool dclick;
        int state;
    } rows[] = {
        {"", false, false, MOUSE_FREE},
        {"d", true, false, MOUSE_PUSH},
        {"", true, false, MOUSE_HOLD},
        {"u", false, false, MOUSE_PULL},
        {"", false, false, MOUSE_FREE},
        // pressed and released between two refreshes: still a press of that frame
        {"du", true, false, MOUSE_PUSH},
        {"", false, false, MOUSE_PULL},
        {"2", true, true, MOUSE_PUSH},
        {"", true, false, MOUSE_HOLD},
        {"ud", true, false, MOUSE_HOLD},
    };
    InputState input;
    int i = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(i++);
        for (const char* a = row.acts; *a; ++a) {
            if (*a == 'd') input.ButtonDown(MouseButton::Left, false);
            if (*a == '2') input.ButtonDown(MouseButton::Left, true);
            if (*a == 'u') input.ButtonUp(MouseButton::Left);
        }
        input.Refresh();
        EXPECT_EQ(input.Mouse().click_l, row.click);
        EXPECT_EQ(input.Mouse().dclick_l, row.dclick);
        EXPECT_EQ(input.Mouse().st_l, row.state);
        EXPECT_EQ(input.Mouse().st_r, MOUSE_FREE);
    }
}

// mx and my are the change since the previous refresh, whatever path lies between. The first step
// goes from 0,0 to 10,20; the second goes from 10,20 to 7,22, giving -3 and 2. The middle button
// shows as click_w and dclick_w.
TEST(InputState, ButtonsAreIndependentAndCursorMovementIsPerRefresh) {
    InputState input;
    input.MoveTo(10, 20);
    input.ButtonDown(MouseButton::Right, false);
    input.ButtonDown(MouseButton::Middle, true);
    input.Wheel(120);
    input.Refresh();
    const MouseData& m = input.Mouse();
    EXPECT_EQ(m.x, 10);
    EXPECT_EQ(m.y, 20);
    EXPECT_EQ(m.mx, 10);
    EXPECT_EQ(m.my, 20);
    EXPECT_EQ(m.w, 120);
    EXPECT_FALSE(m.click_l);
    EXPECT_TRUE(m.click_r);
    EXPECT_FALSE(m.dclick_r);
    EXPECT_TRUE(m.click_w);
    EXPECT_TRUE(m.dclick_w);

    input.MoveTo(4, 25);
    input.MoveTo(7, 22);
    input.Wheel(-360);
    input.Refresh();
    EXPECT_EQ(input.Mouse().mx, -3);
    EXPECT_EQ(input.Mouse().my, 2);
    EXPECT_EQ(input.Mouse().w, -240) << "the wheel value is a running total";
    input.Refresh();
    EXPECT_EQ(input.Mouse().mx, 0);
    EXPECT_EQ(input.Mouse().st_r, MOUSE_HOLD);
}

// Forty events alternate a press and a release over codes 1 to 40. NextKey yields only the first
// 32, in order, while KeyDown still follows the rest: code 39 was pressed and code 40 released.
TEST(InputState, KeyBufferHoldsTheFirst32EventsOfAFrame) {
    InputState input;
    for (int i = 0; i < 40; ++i) input.Key(1 + i, i % 2 == 0);
    input.Refresh();
    kit::KeyEvent e;
    for (int i = 0; i < 32; ++i) {
        ASSERT_TRUE(input.NextKey(e));
        EXPECT_EQ(e.code, 1 + i);
        EXPECT_EQ(e.pressed, i % 2 == 0);
    }
    EXPECT_FALSE(input.NextKey(e));
    // The key states follow every event, buffered or not.
    EXPECT_TRUE(input.KeyDown(39));
    EXPECT_FALSE(input.KeyDown(40));
    input.Refresh();
    EXPECT_FALSE(input.NextKey(e)) << "a frame without events has an empty buffer";
}

// Codes 0 and 256 are ignored, and KeyDown answers false for them and for -1. ClearKeys empties
// the buffered events without a refresh, and ReleaseAll drops the held key states.
TEST(InputState, ClearedBufferAndBadCodes) {
    InputState input;
    input.Key(0x2C, true);
    input.Key(0x2D, true);
    input.Key(0, true);
    input.Key(256, true);
    input.Refresh();
    kit::KeyEvent e;
    ASSERT_TRUE(input.NextKey(e));
    input.ClearKeys();
    EXPECT_FALSE(input.NextKey(e));
    EXPECT_FALSE(input.KeyDown(0));
    EXPECT_FALSE(input.KeyDown(256));
    EXPECT_FALSE(input.KeyDown(-1));
    input.ReleaseAll();
    EXPECT_FALSE(input.KeyDown(0x2C));
}

}  // namespace
