// The map-object base: the fresh object click, the boxes tested before a click makes a block
// solid, the stand boxes, and the chip drawing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/stage/GameWorld.h"
#include "source/stage/MapObject.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using stagetest::ProbeEnemy;

// A bare object of any size.
class BaseProbe : public CBase_Object {
public:
    // The position and state are set after construction, since the base constructor takes only the
    // size.
    BaseProbe(float atX, float atY, int w, int h) : CBase_Object(w, h) {
        x = atX;
        y = atY;
        state = 1;
    }
};

class MapObjectBase : public stagetest::StageTest {
protected:
    // A fresh player is parked at 2000 in both current and next position, so she overlaps no
    // probe. Input is reset so that no earlier frame's mouse carries over.
    void SetUp() override {
        StageTest::SetUp();
        GameWorld::player = std::make_unique<CPlayer>();
        // Far away from every probe unless a test moves her.
        Nelet().x = Nelet().nextX = 2000.0f;
        Nelet().y = Nelet().nextY = 2000.0f;
        Input = StageInput{};
    }

    // This frame's mouse: the cursor, the button now and the previous frame's button state.
    static void Mouse(int cx, int cy, bool down, int prevState) {
        // The current button state is 2 when the button is down and 0 when it is up. The previous
        // frame's state is passed in.
        Input.prev = StageMouse{};
        Input.prev.st_l = prevState;
        Input.now = StageMouse{};
        Input.now.x = cx;
        Input.now.y = cy;
        Input.now.click_l = down;
        Input.now.st_l = down ? 2 : 0;
    }
};

// The screen box is the world position minus the camera: 300 - 100 = 200 and 200 - 40 = 160, up to
// 240 and 200. All four edges count, and one pixel outside any edge does not.
TEST_F(MapObjectBase, AFreshClickCountsOnEveryEdgeOfTheScreenBoxAndNowhereElse) {
    View.CameraX = 100.0f;
    View.CameraY = 40.0f;
    BaseProbe block(300.0f, 200.0f, 40, 40);  // screen box (200, 160) to (240, 200)
    struct Case {
        int cx, cy;
        bool fresh;
    };
    const Case cases[] = {
        {220, 180, true},  {200, 160, true},  {240, 200, true},  {200, 200, true}, {240, 160, true},
        {199, 180, false}, {241, 180, false}, {220, 159, false}, {220, 201, false},
    };
    for (const Case& c : cases) {
        Mouse(c.cx, c.cy, true, 0);
        EXPECT_EQ(block.FreshObjectClick(), c.fresh) << c.cx << "," << c.cy;
    }
}

// A click is fresh only if the previous state was 0. A state of 3 (held) or 1 (just released) is
// not enough, and the button must be down while Nelet's control is nonzero.
TEST_F(MapObjectBase, AClickNeedsAFreeButtonBeforeItTheButtonDownAndNeletInControl) {
    BaseProbe block(0.0f, 0.0f, 80, 80);
    struct Case {
        const char* name;
        int prevState;
        bool down;
        bool control;
        bool fresh;
    };
    const Case cases[] = {
        {"pressed after a free frame", 0, true, true, true},
        {"held since the previous frame", 3, true, true, false},
        {"pressed again right after a release", 1, true, true, false},
        {"button up", 0, false, true, false},
        {"Nelet not in control", 0, true, false, false},
    };
    for (const Case& c : cases) {
        Nelet().control = c.control ? 1 : 0;
        Mouse(40, 40, c.down, c.prevState);
        EXPECT_EQ(block.FreshObjectClick(), c.fresh) << c.name;
    }
    // With no player at all, no click is fresh.
    GameWorld::player.reset();
    Mouse(40, 40, true, 0);
    EXPECT_FALSE(block.FreshObjectClick()) << "no Nelet, no stage to click in";
}

// Her proposed box is used. Her feet sit 78 below nextY, so 122 puts them on the top at 200. At
// 121 they are a pixel short, unless vy > 0 adds two more pixels.
TEST_F(MapObjectBase, NeletsClearBoxIsInsetByHerSpeedAndReachesTwoPixelsLowerWhileSheFalls) {
    BaseProbe block(100.0f, 200.0f, 40, 40);
    struct Case {
        const char* name;
        float nx, ny, vy;
        bool trapped;
    };
    const Case cases[] = {
        // Her feet on the block's top edge: the edges count.
        {"standing on its top edge", 100.0f, 122.0f, 0.0f, true},
        {"a pixel above its top", 100.0f, 121.0f, 0.0f, false},
        {"a pixel above but falling", 100.0f, 121.0f, 1.0f, true},
        {"her top one pixel below its bottom", 100.0f, 240.0f, 0.0f, false},
        {"her top on its bottom edge", 100.0f, 239.0f, 0.0f, true},
        // Left edge of her inset box at nx + 1.5, truncated: 141 misses the right edge 140.
        {"beside it, inside her inset", 139.5f, 200.0f, 0.0f, false},
        {"beside it, one pixel further in", 138.5f, 200.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        Nelet().nextX = c.nx;
        Nelet().nextY = c.ny;
        Nelet().vy = c.vy;
        EXPECT_EQ(block.ClickWouldTrapSomeone(), c.trapped) << c.name;
    }
}

// Only enemies with active equal to 1 count. Knives and both mist kinds never do. An enemy's right
// edge is inset by 4, so 164 + 40 - 4 = 200 meets the block's left edge at 200, and 163 falls a
// pixel short.
TEST_F(MapObjectBase, EnemiesRefuseAClickOnlyWhileActiveAndNotKnivesOrMists) {
    BaseProbe block(200.0f, 200.0f, 40, 40);
    struct Case {
        int kind, active;
        float ex;
        bool trapped;
    };
    const Case cases[] = {
        {20, 1, 180.0f, true},
        {20, 1, 164.0f, true},   // right edge 164 + 40 - 4 = 200: the shared edge counts
        {20, 1, 163.0f, false},  // right edge 199
        {20, 0, 180.0f, false},
        {20, 2, 180.0f, false},
        {ObjectKind::Knife, 1, 180.0f, false},
        {ObjectKind::PoisonMist, 1, 180.0f, false},
        {ObjectKind::PoisonMistAlways, 1, 180.0f, false},
        // Brisqa's box is 14 pixels in at each side.
        {ObjectKind::Brisqa, 1, 174.0f, true},
        {ObjectKind::BrisqaSecondVariant, 1, 173.0f, false},
    };
    for (const Case& c : cases) {
        GameWorld::enemies.clear();
        // Add returns the new enemy, so active can be set after it is in the list. Clearing the
        // list first means each case tests just one enemy.
        auto& e = GameWorld::Add(std::make_unique<ProbeEnemy>(c.kind, c.ex, 200.0f, 40, 38));
        e.active = c.active;
        EXPECT_EQ(block.ClickWouldTrapSomeone(), c.trapped) << "kind " << c.kind << " at " << c.ex;
    }
}

TEST_F(MapObjectBase, NeletAndSorvinStandOnABlockFromTwoPixelsAboveAndNobodyElseCounts) {
    BaseProbe block(200.0f, 200.0f, 40, 40);
    const auto stood = [&] { return block.StoodOn(BaseProbe::SorvinInset::Three); };
    EXPECT_FALSE(stood());

    Nelet().x = 200.0f;
    // Nelet counts from her current y. Her feet are 78 below it, and a gap of two pixels still
    // counts while three does not.
    Nelet().y = 200.0f - 78.0f - 2.0f;  // feet 2 pixels above the top: still standing
    EXPECT_TRUE(stood());
    Nelet().y -= 1.0f;
    EXPECT_FALSE(stood());

    // Sorvin's box from his proposed position, inset by 3 for crumbling blocks or by his
    // walk speed for switches.
    auto& sorvin = GameWorld::Add(std::make_unique<ProbeEnemy>(ObjectKind::Sorvin, 238.0f, 140.0f, 40, 58));
    sorvin.walkSpeed = 1.0f;
    sorvin.x = 0.0f;  // only the proposed position counts
    EXPECT_FALSE(stood()) << "inset by 3 his left edge 241 is past the block's right edge";
    EXPECT_TRUE(block.StoodOn(BaseProbe::SorvinInset::WalkSpeed)) << "inset by his speed it is 239";
    sorvin.nextY = 141.0f;
    EXPECT_TRUE(block.StoodOn(BaseProbe::SorvinInset::WalkSpeed)) << "his feet on the block";

    // Sorvin is moved away to nextX 300 first, so only the kind 20 enemy is left on the block.
    auto& walker = GameWorld::Add(std::make_unique<ProbeEnemy>(20, 200.0f, 162.0f));
    sorvin.nextX = 300.0f;
    (void)walker;
    EXPECT_FALSE(stood()) << "an ordinary enemy on the block does not count";
}

// The destination is the world position minus the camera: 120 - 40.5 = 79.5 and 200 - 80 = 120.
// Both rectangles take the object's 40 × 80 size, and the source starts at the given sheet point.
TEST_F(MapObjectBase, AChipIsDrawnAtTheObjectsSizeOverItsScreenBox) {
    stagetest::RecordingCanvas canvas;
    View.CameraX = 40.5f;
    View.CameraY = 80.0f;
    BaseProbe block(120.0f, 200.0f, 40, 80);
    block.DrawChip(StageSheet::ChipsSmall, 80.0f, 200.0f);
    ASSERT_EQ(canvas.quads.size(), 1u);
    const auto& q = canvas.quads[0];
    EXPECT_EQ(q.sheet, StageSheet::ChipsSmall);
    EXPECT_EQ(q.dst.x, 79.5f);
    EXPECT_EQ(q.dst.y, 120.0f);
    EXPECT_EQ(q.dst.w, 40.0f);
    EXPECT_EQ(q.dst.h, 80.0f);
    EXPECT_EQ(q.src.x, 80.0f);
    EXPECT_EQ(q.src.y, 200.0f);
    EXPECT_EQ(q.src.w, 40.0f);
    EXPECT_EQ(q.src.h, 80.0f);
}

}  // namespace
