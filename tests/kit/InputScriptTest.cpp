#include "kit/InputScript.h"

#include <gtest/gtest.h>

namespace {

using Kind = kit::ScriptEvent::Kind;

TEST(InputScript, ParsesEveryCommandAndOrdersByFrameKeepingWrittenOrder) {
    kit::InputScript script;
    std::string error;
    ASSERT_TRUE(kit::ParseInputScript(
        "# a comment line\n"
        "5 keydown 0x2C   # Z\n"
        "2 move 100 -7\r\n"
        "\n"
        "2 press left\n"
        "2 release left\n"
        "3 dclick right\n"
        "3 wheel -240\n"
        "6 keyup 44\n"
        "7 joystick -21846 21845 0x11\n"
        "7 joystick 0 0\n"
        "8 nojoystick\n"
        "9 blur 4\n"
        "10 close\n",
        script, error))
        << error;
    struct Expected {
        std::int64_t frame;
        Kind kind;
        int a, b, c;
    };
    const Expected expected[] = {
        {2, Kind::Move, 100, -7, 0},         {2, Kind::Press, 0, 0, 0},
        {2, Kind::Release, 0, 0, 0},         {3, Kind::DoubleClick, 1, 0, 0},
        {3, Kind::Wheel, -240, 0, 0},        {5, Kind::KeyDown, 0x2C, 0, 0},
        {6, Kind::KeyUp, 44, 0, 0},          {7, Kind::Joystick, -21846, 21845, 0x11},
        {7, Kind::Joystick, 0, 0, 0},        {8, Kind::NoJoystick, 0, 0, 0},
        {9, Kind::Blur, 4, 0, 0},            {10, Kind::Close, 0, 0, 0},
    };
    ASSERT_EQ(script.events.size(), std::size(expected));
    for (std::size_t i = 0; i < script.events.size(); ++i) {
        SCOPED_TRACE(i);
        const kit::ScriptEvent& e = script.events[i];
        EXPECT_EQ(e.frame, expected[i].frame);
        EXPECT_EQ(e.kind, expected[i].kind);
        EXPECT_EQ(e.a, expected[i].a);
        EXPECT_EQ(e.b, expected[i].b);
        EXPECT_EQ(e.c, expected[i].c);
    }
}

TEST(InputScript, RefusesBadLinesNamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x move 1 2", "line 1: expected a frame number"},
        {"-1 close", "line 1: expected a frame number"},
        {"1", "line 1: missing command"},
        {"\n1 jump", "line 2: unknown command \"jump\""},
        {"1 move 1", "line 1: bad arguments for \"move\""},
        {"1 move 1 2 3", "line 1: too many arguments"},
        {"1 press up", "line 1: bad arguments for \"press\""},
        {"1 keydown 0", "line 1: bad arguments"},
        {"1 keydown 256", "line 1: bad arguments"},
        {"1 keydown 0x", "line 1: bad arguments"},
        {"1 joystick 40000 0", "line 1: bad arguments"},
        {"1 blur 0", "line 1: bad arguments"},
        {"1 close now", "line 1: too many arguments"},
        {"99999999999999999999 close", "line 1: expected a frame number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        kit::InputScript script;
        script.events.push_back({});
        std::string error;
        EXPECT_FALSE(kit::ParseInputScript(c.text, script, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(script.events.size(), 1u) << "a refused script leaves the old one";
    }
}

}  // namespace
