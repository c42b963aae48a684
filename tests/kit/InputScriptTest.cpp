/*
 * Checks that ParseInputScript turns script text into frame-stamped events and caption waits. Each
 * test parses into a fresh InputScript, then reads back its events, its waits or the error text.
 * The last test starts from a script that already holds one event, to show that a refused text
 * leaves that script as it was.
 */
#include "kit/InputScript.h"

#include <gtest/gtest.h>

namespace {

using Kind = kit::ScriptEvent::Kind;

// The two frame-2 lines come after a frame-5 line yet land first, and within frame 2 the move,
// press and release keep their written order, so the sort is stable. Comment lines, trailing
// comments, a blank line and a CRLF ending are all skipped, and keydown takes hex and decimal
// codes alike.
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
    // In a, the left button reads as 0 and the right as 1; a joystick line without a third value
    // gets 0 in c.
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

// Lines up to the first wait form script.events. Each wait then owns the lines up to the next
// wait, sorted by their own frames, so a frame-0 line may follow a wait at frame 3.
TEST(InputScript, WaitsCutTheScriptIntoPartsEachOrderedByItsOwnFrames) {
    kit::InputScript script;
    std::string error;
    ASSERT_TRUE(kit::ParseInputScript("3 press left\n"
                                      "1 move 5 6\n"
                                      "3 wait Game\u3000-First  Steps-   # the stage\n"
                                      "9 release left\n"
                                      "0 move 1 1\n"
                                      "12 clickwait 20 Stage Select\r\n",
                                      script, error))
        << error;
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[0].kind, Kind::Move);
    EXPECT_EQ(script.events[1].kind, Kind::Press);
    ASSERT_EQ(script.waits.size(), 2u);
    const kit::CaptionWait& stage = script.waits[0];
    EXPECT_EQ(stage.frame, 3);
    EXPECT_EQ(stage.caption, "Game\u3000-First  Steps-") << "inner spaces kept, the ends trimmed";
    EXPECT_EQ(stage.clickEvery, 0);
    ASSERT_EQ(stage.events.size(), 2u);
    EXPECT_EQ(stage.events[0].frame, 0);
    EXPECT_EQ(stage.events[0].kind, Kind::Move);
    EXPECT_EQ(stage.events[1].frame, 9);
    const kit::CaptionWait& select = script.waits[1];
    // clickwait reads its first argument as the click interval and the rest of the line, trimmed,
    // as the caption.
    EXPECT_EQ(select.frame, 12);
    EXPECT_EQ(select.caption, "Stage Select");
    EXPECT_EQ(select.clickEvery, 20);
    EXPECT_TRUE(select.events.empty());
}

// Only the start of each error text is compared, so text after the listed prefix may differ. A
// wait's frame must not be below any frame of the part it closes: 4 after 5 fails, and 8 fails
// after the 9 in the second part. A negative frame and a 20-digit frame both fail as no frame
// number.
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
        {"1 wait", "line 1: missing caption for \"wait\""},
        {"1 wait # only a comment", "line 1: missing caption"},
        {"1 clickwait 20", "line 1: missing caption for \"clickwait\""},
        {"1 clickwait 1 Title", "line 1: bad arguments for \"clickwait\""},
        {"1 clickwait Title", "line 1: bad arguments for \"clickwait\""},
        {"5 press left\n4 wait Title", "line 2: the wait comes before a command of its part at frame 5"},
        {"1 wait Title\n9 move 1 1\n8 wait Stage", "line 3: the wait comes before a command of its part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        kit::InputScript script;
        // This leftover event shows whether a refused parse writes to its output.
        script.events.push_back({});
        std::string error;
        EXPECT_FALSE(kit::ParseInputScript(c.text, script, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(script.events.size(), 1u) << "a refused script leaves the old one";
        EXPECT_TRUE(script.waits.empty());
    }
}

}  // namespace
