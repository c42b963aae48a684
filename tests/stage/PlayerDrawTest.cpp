// Nelet's picture: the cell chosen from her state, the walk step her drawing advances, and the
// goal animation that makes a small Nelet tall again.

#include <gtest/gtest.h>

#include "source/stage/Player.h"
#include "source/stage/View.h"
#include "tests/stage/support/RecordingCanvas.h"

namespace {

// Each test starts from a default StageView and walk step 0, because Draw reads both and advances
// the walk step, and they outlive a single test; the canvas keeps every quad that Draw emits.
class PlayerDraw : public ::testing::Test {
protected:
    void SetUp() override {
        View = StageView{};
        PlayerWalkStep = 0;
    }

    stagetest::RecordingCanvas canvas;
};

TEST_F(PlayerDraw, TheCellFollowsHerState) {
    // Each row is one state. set adjusts a default CPlayer, step is the walk step before drawing,
    // and column and row give the expected top-left corner of the 60 by 80 source cell.
    struct Case {
        const char* name;
        void (*set)(CPlayer&);
        int step;
        float column, row;
    };
    const Case cases[] = {
        {"walking right", [](CPlayer&) {}, 1, 60.0f, 0.0f},
        {"walking left", [](CPlayer& p) { p.facing = 1; }, 2, 120.0f, 80.0f},
        {"falling", [](CPlayer& p) { p.moveState = 2; }, 3, 120.0f, 160.0f},
        {"in a spring launch", [](CPlayer& p) { p.spring = 1; }, 1, 60.0f, 160.0f},
        {"pausing at a ledge, late in the cycle", [](CPlayer& p) { p.moveState = 3; }, 2, 60.0f, 240.0f},
        {"pausing at a ledge facing left", [](CPlayer& p) { p.moveState = 3, p.facing = 1; }, 1, 0.0f, 320.0f},
        {"dead", [](CPlayer& p) { p.dead = 1; }, 1, 120.0f, 320.0f},
        {"boss beaten beats dead", [](CPlayer& p) { p.dead = 1, p.bossKO = 1, p.facing = 1; }, 1, 0.0f, 80.0f},
        {"the goal, early", [](CPlayer& p) { p.goal = 1, p.counter = 50, p.facing = 1; }, 2, 0.0f, 80.0f},
        {"the goal at 120", [](CPlayer& p) { p.goal = 1, p.counter = 120; }, 0, 0.0f, 400.0f},
        {"the goal at 140 facing left", [](CPlayer& p) { p.goal = 1, p.counter = 140, p.facing = 1; }, 0, 240.0f, 400.0f},
        {"the goal at 160", [](CPlayer& p) { p.goal = 1, p.counter = 160; }, 0, 120.0f, 400.0f},
        {"the doll caught", [](CPlayer& p) { p.dollCaught = 1, p.goal = 1, p.counter = 200; }, 0, 0.0f, 160.0f},
    };
    for (const Case& c : cases) {
        // All cases share one canvas and quads pile up on it, so each case clears it and must then
        // draw exactly one quad.
        canvas.quads.clear();
        CPlayer p;
        c.set(p);
        p.moved = 0;  // keeps the walk step where the case puts it
        PlayerWalkStep = c.step;
        p.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u) << c.name;
        const auto& quad = canvas.quads[0];
        EXPECT_EQ(quad.sheet, StageSheet::Player) << c.name;
        EXPECT_EQ(quad.src.x, c.column) << c.name;
        EXPECT_EQ(quad.src.y, c.row) << c.name;
        EXPECT_EQ(quad.src.w, 60.0f) << c.name;
        EXPECT_EQ(quad.src.h, 80.0f) << c.name;
    }
}

// Screen x is 300 - 100 - 6 = 194. Screen y is 200 - 50 = 150 plus 40 = 190, so the squeezed
// 40-tall picture ends at 230, where an 80-tall one would end.
TEST_F(PlayerDraw, SheIsDrawnSixPixelsLeftOfHerBoxAndSqueezedWhileSmall) {
    CPlayer p;
    p.x = 300.0f;
    p.y = 200.0f;
    p.SetSmall(true);
    View.CameraX = 100.0f;
    View.CameraY = 50.0f;
    p.Draw();
    ASSERT_EQ(canvas.quads.size(), 1u);
    const StageRect& dst = canvas.quads[0].dst;
    EXPECT_EQ(dst.x, 194.0f);
    EXPECT_EQ(dst.y, 190.0f);
    EXPECT_EQ(dst.w, 60.0f);
    EXPECT_EQ(dst.h, 40.0f);
}

TEST_F(PlayerDraw, EverySeventhDrawnFrameOfPlayAdvancesTheWalkStep) {
    CPlayer p;
    // Draw runs once per frame here. After frame f the step is (f / 7) % 6, so frame 7 gives 1,
    // frame 41 gives 5 and frame 42 wraps back to 0.
    for (int frame = 1; frame <= 7 * 6; ++frame) {
        p.Draw();
        EXPECT_EQ(PlayerWalkStep, (frame / 7) % 6) << frame;
    }
    // The loop above left the step at 0, so these checks pass only if neither a stopped stage nor
    // moved = 0 lets it advance.
    View.StageRunning = false;
    for (int frame = 0; frame < 20; ++frame) p.Draw();
    EXPECT_EQ(PlayerWalkStep, 0) << "paused";
    View.StageRunning = true;
    p.moved = 0;
    for (int frame = 0; frame < 20; ++frame) p.Draw();
    EXPECT_EQ(PlayerWalkStep, 0) << "held by an elevator";
}

// At counter 99 she stays small. At 100 she regrows to height 78 with y and nextY unchanged, and
// the drawn picture is 80 tall again.
TEST_F(PlayerDraw, ASmallNeletGrowsBackAtTheHundredthGoalFrame) {
    CPlayer p;
    p.y = p.nextY = 400.0f;
    p.SetSmall(true);
    p.goal = 1;
    p.counter = 99;
    p.Draw();
    EXPECT_EQ(p.small, 1);
    p.counter = 100;
    p.Draw();
    EXPECT_EQ(p.small, 0);
    EXPECT_EQ(p.height, 78);
    EXPECT_EQ(p.y, 400.0f);
    EXPECT_EQ(p.nextY, 400.0f);
    EXPECT_EQ(canvas.quads.back().dst.h, 80.0f);
}

}  // namespace
