// Doll blocks: the cursor's path from the previous trail entry to the current cursor, where a
// block stops it, the warp and the collapsed trail.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "source/stage/DollBlocks.h"
#include "source/stage/GameWorld.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"

namespace {

struct Point {
    float x, y;
};

class DollBlocks : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Input = StageInput{};
    }

    // The trail as the scene leaves it before the objects update: the cursor in entry 0, the
    // previous frame's position in entry 1.
    void Move(Point from, Point to) {
        View.CursorHistoryX.fill(from.x);
        View.CursorHistoryY.fill(from.y);
        View.CursorHistoryX[0] = to.x;
        View.CursorHistoryY[0] = to.y;
        Input.now.x = int(to.x);
        Input.now.y = int(to.y);
    }

    template <class T>
    T& Block(float x, float y) {
        T& block = GameWorld::Add(std::make_unique<T>());
        block.Init(0, x, y);
        return block;
    }

    void UpdateAll() {
        for (const auto& object : GameWorld::objects) object->Update();
    }

    // A world of one 80-pixel block, its screen box from (200, 200) to (280, 280), and no calls
    // yet; the cursor moves from `from` to `to` and every object updates.
    void MovePastOneBlock(Point from, Point to) {
        GameWorld::ClearBodies();
        scene.calls.clear();
        Block<CTassikBlockB>(200.0f, 200.0f);
        Move(from, to);
        UpdateAll();
    }

    std::vector<stagetest::RecordingServices::Call> Warps() const { return scene.Calls("WarpMouse"); }
};

TEST_F(DollBlocks, APathIntoABlockStopsOnePixelShortOfWhereItEntersAndCollapsesTheTrail) {
    struct Case {
        const char* name;
        Point from, to;
        bool stops;
        Point at;
    };
    // One 80-pixel block with its screen box from (200, 200) to (280, 280).
    const Case cases[] = {
        {"horizontal, rightward across it", {100, 240}, {400, 240}, true, {199, 239}},
        {"horizontal, leftward across it", {400, 240}, {100, 240}, true, {281, 239}},
        {"vertical, downward across it", {240, 100}, {240, 400}, true, {239, 199}},
        {"vertical, upward across it", {240, 400}, {240, 100}, true, {239, 281}},
        {"sloped, into its top", {200, 150}, {250, 250}, true, {224, 199}},
        {"sloped, up into its bottom", {250, 350}, {230, 250}, true, {237, 281}},
        {"sloped, leftward into its right side", {300, 250}, {250, 240}, true, {281, 247}},
        {"ending exactly on its corner", {100, 100}, {200, 200}, true, {199, 199}},
        {"touching only its corner in passing", {150, 230}, {250, 330}, true, {199, 279}},
        {"starting inside and leaving through its right side", {240, 240}, {400, 240}, true, {279, 239}},
        {"starting and ending inside", {220, 220}, {260, 260}, false, {}},
        {"passing above it", {100, 150}, {400, 199}, false, {}},
        {"stopping short of it", {100, 240}, {199, 240}, false, {}},
        {"not moving while inside it", {240, 240}, {240, 240}, false, {}},
        {"vertical, on the line of its left edge", {200, 100}, {200, 400}, true, {199, 199}},
    };
    for (const Case& c : cases) {
        MovePastOneBlock(c.from, c.to);
        const auto warps = Warps();
        if (!c.stops) {
            EXPECT_TRUE(warps.empty()) << c.name;
            EXPECT_EQ(View.CursorHistoryX[1], c.from.x) << c.name;
            continue;
        }
        ASSERT_EQ(warps.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(warps[0].a, c.at.x) << c.name;
        EXPECT_FLOAT_EQ(warps[0].b, c.at.y) << c.name;
        for (std::size_t i = 0; i < View.CursorHistoryX.size(); ++i) {
            EXPECT_EQ(View.CursorHistoryX[i], warps[0].a) << c.name << " entry " << i;
            EXPECT_EQ(View.CursorHistoryY[i], warps[0].b) << c.name << " entry " << i;
        }
    }
}

TEST_F(DollBlocks, TheBlockIsTestedWhereTheCameraShowsIt) {
    View.CameraX = 600.0f;
    View.CameraY = 40.0f;
    Block<CTassikBlockS>(800.0f, 240.0f);  // screen box (200, 200) to (240, 240)
    Move({100, 220}, {300, 220});
    UpdateAll();
    ASSERT_EQ(Warps().size(), 1u);
    EXPECT_EQ(Warps()[0].a, 199.0f);
    EXPECT_EQ(Warps()[0].b, 219.0f);
}

TEST_F(DollBlocks, TheBlockTheDollReachesFirstStopsItWhateverTheListOrder) {
    // A wall two blocks thick, and two blocks far apart, on one path, in both list orders
    // and both directions: the doll stops once, short of the first block on its path, and
    // never crosses a wall in one swipe.
    struct Case {
        const char* name;
        std::vector<float> blockXs;  // small blocks at y 200, in list order
        Point from, to;
        float stopX;
    };
    const Case cases[] = {
        {"near block first", {200, 300}, {100, 220}, {400, 220}, 199},
        {"far block first", {300, 200}, {100, 220}, {400, 220}, 199},
        {"thick wall, near first", {200, 240}, {100, 220}, {400, 220}, 199},
        {"thick wall, far first", {240, 200}, {100, 220}, {400, 220}, 199},
        {"leftward, far first", {200, 300}, {400, 220}, {100, 220}, 341},
        {"leftward, near first", {300, 200}, {400, 220}, {100, 220}, 341},
    };
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        scene.calls.clear();
        for (const float x : c.blockXs) Block<CTassikBlockS>(x, 200.0f);
        Move(c.from, c.to);
        UpdateAll();
        const auto warps = Warps();
        ASSERT_EQ(warps.size(), 1u) << c.name;
        EXPECT_EQ(warps[0].a, c.stopX) << c.name;
        EXPECT_EQ(View.CursorHistoryX[9], c.stopX) << c.name;
    }
}

TEST_F(DollBlocks, ThreeOrFourEdgesMetAtOnceStopAtTheOneNearestTheStart) {
    struct Case {
        const char* name;
        Point from, to;
        Point at;
    };
    const Case cases[] = {
        // The diagonal through two opposite corners meets all four edges.
        {"diagonal down-right through both corners", {150, 150}, {330, 330}, {199, 199}},
        {"diagonal up-left through both corners", {330, 330}, {150, 150}, {281, 281}},
        {"diagonal down-left through both corners", {330, 150}, {150, 330}, {281, 199}},
        {"diagonal up-right through both corners", {180, 300}, {300, 180}, {199, 281}},
        // Along the bottom edge: left, right and bottom; the left is nearest.
        {"rightward along its bottom edge", {100, 280}, {400, 280}, {199, 279}},
    };
    for (const Case& c : cases) {
        MovePastOneBlock(c.from, c.to);
        ASSERT_EQ(Warps().size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(Warps()[0].a, c.at.x) << c.name;
        EXPECT_FLOAT_EQ(Warps()[0].b, c.at.y) << c.name;
    }
}

TEST_F(DollBlocks, APathFromAnEmptyTrailEntryIsNoMovementOfTheDoll) {
    Block<CTassikBlockB>(200.0f, 200.0f);
    for (const float sentinel : {2400.0f, 9999.0f}) {
        Move({sentinel, sentinel}, {240, 240});
        UpdateAll();
        EXPECT_TRUE(Warps().empty()) << sentinel;
        EXPECT_EQ(View.CursorHistoryX[1], sentinel);
    }
}

TEST_F(DollBlocks, OnePassStopsTheDollWhereTheNearestBlockAloneWould) {
    // Seeded layouts of doll blocks of both sizes among plain blocks, some overlapping, under
    // a moved camera, and paths of every direction (vertical and horizontal ones included,
    // some starting inside a block): all blocks together stop the doll where the block that
    // stops it nearest to the path's start would on its own.
    std::mt19937 random(31);
    const auto below = [&random](std::uint32_t n) { return float(random() % n); };
    struct Placed {
        bool doll, large;
        float x, y;
    };
    const auto build = [&](const std::vector<Placed>& placed) {
        GameWorld::ClearBodies();
        for (const Placed& b : placed) {
            if (!b.doll) Block<CNormalBlock_S>(b.x, b.y);
            else if (b.large) Block<CTassikBlockB>(b.x, b.y);
            else Block<CTassikBlockS>(b.x, b.y);
        }
    };
    int contested = 0;  // layouts where more than one block alone would stop the doll
    for (int layout = 0; layout < 600; ++layout) {
        View.CameraX = 40.0f * below(4);
        View.CameraY = 40.0f * below(3);
        std::vector<Placed> placed(1 + random() % 16);
        for (Placed& b : placed) b = {random() % 4 != 0, random() % 2 == 0, below(640), below(480)};
        Point from{below(640), below(480)}, to{below(640), below(480)};
        if (layout % 5 == 1) to.x = from.x;
        if (layout % 5 == 2) to.y = from.y;

        // Each doll block alone, nearest first (the earlier in the list on a tie).
        std::optional<Point> expected;
        float nearest = 0.0f;
        int stoppers = 0;
        for (const Placed& b : placed) {
            if (!b.doll) continue;
            build({b});
            scene.calls.clear();
            Move(from, to);
            UpdateAll();
            const auto warps = Warps();
            if (warps.empty()) continue;
            ++stoppers;
            // The entry point, one pixel on from the stop point.
            const float ex = warps[0].a + (to.x >= from.x ? 1.0f : -1.0f);
            const float ey = warps[0].b + (to.y >= from.y ? 1.0f : -1.0f);
            const float along = from.x == to.x ? std::fabs(ey - from.y) : std::fabs(ex - from.x);
            if (!expected || along < nearest) {
                expected = Point{warps[0].a, warps[0].b};
                nearest = along;
            }
        }

        build(placed);
        scene.calls.clear();
        Move(from, to);
        UpdateAll();
        const auto warps = Warps();
        ASSERT_EQ(warps.size(), expected ? 1u : 0u) << "layout " << layout;
        if (!expected) continue;
        if (stoppers > 1) ++contested;
        EXPECT_EQ(warps[0].a, expected->x) << "layout " << layout;
        EXPECT_EQ(warps[0].b, expected->y) << "layout " << layout;
    }
    EXPECT_GT(contested, 30) << "enough layouts where the choice matters";
}

TEST_F(DollBlocks, DollBlocksDrawTheirChipAndKeepTheirMark) {
    stagetest::RecordingCanvas canvas;
    auto& large = Block<CTassikBlockB>(0.0f, 0.0f);
    auto& small = Block<CTassikBlockS>(0.0f, 0.0f);
    EXPECT_EQ(large.solidity, 0);
    EXPECT_EQ(small.kind, 102);
    large.Draw();
    small.Draw();
    ASSERT_EQ(canvas.quads.size(), 2u);
    EXPECT_EQ(canvas.quads[0].sheet, StageSheet::ChipsLarge);
    EXPECT_EQ(canvas.quads[0].src.x, 320.0f);
    EXPECT_EQ(canvas.quads[0].src.y, 80.0f);
    EXPECT_EQ(canvas.quads[1].sheet, StageSheet::ChipsSmall);
    EXPECT_EQ(canvas.quads[1].src.x, 160.0f);
    EXPECT_EQ(canvas.quads[1].src.y, 120.0f);
    small.Signal(7);
    EXPECT_EQ(small.GetVariant(), 7);
}

}  // namespace
