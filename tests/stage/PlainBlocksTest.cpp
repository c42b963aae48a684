// Plain blocks and the goal: the chips they take from the sheets and Sorvin's greeting.

#include <gtest/gtest.h>

#include <memory>

#include "source/stage/GameWorld.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/View.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using Quad = stagetest::RecordingCanvas::Quad;

// Compares all four fields of the rectangle and tags each failure with `what`.
void ExpectRect(const StageRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.w, w) << what;
    EXPECT_EQ(r.h, h) << what;
}

// Draws made while the canvas exists are recorded in canvas.quads, so each test clears it before
// drawing.
class PlainBlocks : public stagetest::StageTest {
protected:
    stagetest::RecordingCanvas canvas;
};

// Large chips are 80 wide along the top row: chip n starts at 80n, so chip 2 is at 160 and chip 5
// at 400. The destination is the block's Init position at full size.
TEST_F(PlainBlocks, LargeBlocksTakeTheirChipFromTheTopRowOfTheLargeSheet) {
    struct Case {
        int variant, chip;
        float left;
    };
    // The loader's variants 0, 1, 2, 6, 7, 8 give chips 0 to 5; chip 5 is the top-right chip.
    const Case cases[] = {{0, 0, 0.0f}, {2, 2, 160.0f}, {6, 3, 240.0f}, {8, 5, 400.0f}};
    for (const Case& c : cases) {
        canvas.quads.clear();
        CNormalBlock_B block;
        block.Init(c.variant, 80.0, 160.0);
        EXPECT_EQ(block.chip, c.chip);
        block.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        EXPECT_EQ(canvas.quads[0].sheet, StageSheet::ChipsLarge);
        const std::string what = "variant " + std::to_string(c.variant);
        ExpectRect(canvas.quads[0].src, c.left, 0.0f, 80.0f, 80.0f, what);
        ExpectRect(canvas.quads[0].dst, 80.0f, 160.0f, 80.0f, 80.0f, what);
    }
}

// Small chips are 40 wide. Variants 0 to 5 keep their number, and 6 to 8 become chips 9 to 11 at
// 40 × chip (360, 440). Chips 12 and 13 wrap to the second row at x 400 and 440, y 40.
TEST_F(PlainBlocks, SmallBlocksTakeChipsTwelveAndThirteenFromTheSecondRow) {
    struct Case {
        int variant, chip;
        float left, top;
    };
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f},     {5, 5, 200.0f, 0.0f},   {6, 9, 360.0f, 0.0f},
        {8, 11, 440.0f, 0.0f},  {9, 12, 400.0f, 40.0f}, {10, 13, 440.0f, 40.0f},
    };
    for (const Case& c : cases) {
        canvas.quads.clear();
        CNormalBlock_S block;
        block.Init(c.variant, 0.0, 0.0);
        EXPECT_EQ(block.chip, c.chip);
        block.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        EXPECT_EQ(canvas.quads[0].sheet, StageSheet::ChipsSmall);
        ExpectRect(canvas.quads[0].src, c.left, c.top, 40.0f, 40.0f, "variant " + std::to_string(c.variant));
    }
}

// A block with state 0 draws nothing, whichever size it is.
TEST_F(PlainBlocks, ABlockOfStateZeroDrawsNothing) {
    CNormalBlock_S small;
    small.Init(0, 0.0, 0.0);
    small.state = 0;
    CNormalBlock_B large;
    large.Init(0, 0.0, 0.0);
    large.state = 0;
    small.Draw();
    large.Draw();
    EXPECT_TRUE(canvas.quads.empty());
}

// Two goals at different places must draw the same picture for the same player state, with each
// picture anchored to its own goal.
TEST_F(PlainBlocks, AllGoalsGreetTogetherAndTheRisingFigureShowsOnlyInItsWindow) {
    GameWorld::player = std::make_unique<CPlayer>();
    View.CameraX = 40.0f;
    View.CameraY = 0.0f;
    CNormalGoal first, second;
    first.Init(7, 400.0, 320.0);
    second.Init(0, 1200.0, 80.0);
    EXPECT_EQ(first.kind, 21);

    struct Case {
        bool goal;
        int counter;
        float frame;
        bool figure;
    };
    // Before the goal the frame is at 0. After it, counter 0–29 picks 80, 30–49 picks 160, and 50
    // and over picks 240. The small figure shows only for counter 50 to 119.
    const Case cases[] = {
        {false, 80, 0.0f, false}, {true, 0, 80.0f, false},   {true, 29, 80.0f, false},
        {true, 30, 160.0f, false}, {true, 49, 160.0f, false}, {true, 50, 240.0f, true},
        {true, 119, 240.0f, true}, {true, 120, 240.0f, false}, {true, 400, 240.0f, false},
    };
    for (const Case& c : cases) {
        GameWorld::player->goal = c.goal ? 1 : 0;
        GameWorld::player->counter = c.counter;
        for (CNormalGoal* goal : {&first, &second}) {
            canvas.quads.clear();
            goal->Draw();
            const std::string what = "counter " + std::to_string(c.counter);
            ASSERT_EQ(canvas.quads.size(), c.figure ? 2u : 1u) << what;
            EXPECT_EQ(canvas.quads[0].sheet, StageSheet::Partner);
            ExpectRect(canvas.quads[0].src, c.frame, 0.0f, 80.0f, 80.0f, what);
            ExpectRect(canvas.quads[0].dst, goal->x - 40.0f, goal->y, 80.0f, 80.0f, what);
            if (c.figure) {
                ExpectRect(canvas.quads[1].src, 320.0f, 0.0f, 20.0f, 20.0f, what);
                // The figure rises one pixel per frame. For the goal at y 320, counter 50 draws it
                // at 350 and counter 119 at 281; it sits 65 right of the picture's left edge.
                ExpectRect(canvas.quads[1].dst, goal->x - 40.0f + 65.0f, goal->y - float(c.counter) + 80.0f, 20.0f,
                           20.0f, what);
            }
        }
    }
}

}  // namespace
