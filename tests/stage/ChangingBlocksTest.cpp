// Click, timed, extending, breakable and crumbling blocks, driven frame by frame with a
// scripted mouse.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "source/stage/ChangingBlocks.h"
#include "source/stage/GameWorld.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::MouseFrame;
using stagetest::ProbeEnemy;

// Every test gets a fresh player parked far away and an empty input state, so no earlier frame's
// mouse or position leaks into it.
class BlockTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        GameWorld::player = std::make_unique<CPlayer>();
        Park();
        Input = StageInput{};
    }

    // Nelet far from every block.
    void Park() { PlaceNelet(2000.0f, 2000.0f); }
    // Setting both the current and the next position means it does not matter which of the two a
    // block reads.
    void PlaceNelet(float x, float y) {
        Nelet().x = Nelet().nextX = x;
        Nelet().y = Nelet().nextY = y;
    }

    // The block is added to the world before Init, with the variant and top-left position in world
    // units.
    template <class T>
    T& Block(int variant, float x, float y) {
        T& block = GameWorld::Add(std::make_unique<T>());
        block.Init(variant, x, y);
        return block;
    }

    // The next frame's mouse: the button down or up at the cursor, the previous frame's block
    // moving on as the scene does.
    void Mouse(int cx, int cy, bool down) {
        // Shifts the current frame into `prev`, then derives st_l from the two frames: 2 is a
        // press this frame, 3 is held, 1 is a release this frame and 0 is up. For example, up then
        // down gives 2, and down then down gives 3.
        Input.prev = Input.now;
        Input.now = StageMouse{};
        Input.now.x = cx;
        Input.now.y = cy;
        Input.now.click_l = down;
        Input.now.st_l = down ? (Input.prev.click_l ? 3 : 2) : (Input.prev.click_l ? 1 : 0);
    }
    // A frame with a fresh click at the cursor, then `block` updates.
    void ClickAndUpdate(CBase_Object& block, int cx, int cy) {
        // The down frame always follows up frames, so this update sees st_l 2, a fresh press,
        // whatever the earlier frames held.
        Mouse(cx, cy, false);
        Mouse(cx, cy, false);
        Mouse(cx, cy, true);
        block.Update();
    }
    // An up frame at the origin; after a held button it reports st_l 1.
    void Release() { Mouse(0, 0, false); }

    stagetest::RecordingCanvas canvas;
};

// Click blocks.

TEST_F(BlockTest, HoldingTheButtonOverAClickBlockTogglesItOnce) {
    // The first of the six down frames is the press (st_l 2) and the other five are holds (st_l
    // 3). Only the press toggles, so the test expects one toggle and one sound.
    auto& block = Block<CClickBlock_S>(0, 200.0f, 120.0f);
    Mouse(220, 140, false);
    block.Update();
    for (int frame = 0; frame < 6; ++frame) {
        Mouse(220, 140, true);
        block.Update();
    }
    EXPECT_EQ(block.state, 1);
    EXPECT_EQ(SoundCount(SoundId::BlockClick), 1);
    Release();
    block.Update();
    ClickAndUpdate(block, 220, 140);
    EXPECT_EQ(block.state, 0) << "a new click switches it off again";
    EXPECT_EQ(SoundCount(SoundId::BlockClick), 2);
}

TEST_F(BlockTest, AClickOnTheEdgeSharedByTwoBlocksTogglesBoth) {
    // With the camera at 40, a block at world x 120 draws at 80 to 160 and one at 200 draws at 160
    // to 240. The cursor at 160 lies on both, and each flips its own state: the left one turns on
    // and the right one turns off.
    View.CameraX = 40.0f;
    auto& left = Block<CClickBlock_B>(0, 120.0f, 80.0f);   // screen x 80 to 160
    auto& right = Block<CClickBlock_B>(0, 200.0f, 80.0f);  // screen x 160 to 240
    right.state = 1;
    Mouse(160, 100, false);
    Mouse(160, 100, true);
    left.Update();
    right.Update();
    EXPECT_EQ(left.state, 1);
    EXPECT_EQ(right.state, 0);
    EXPECT_EQ(SoundCount(SoundId::BlockClick), 2);
}

// Signal(2) makes the next two clicked updates change nothing, after which holdOff must read 0. A
// click with Nelet's control at 0 is ignored too; only the last click, with control back at 1,
// turns the block on.
TEST_F(BlockTest, AClickBlockWaitsOutItsHoldOffAndNeedsNeletInControl) {
    auto& block = Block<CClickBlock_S>(0, 0.0f, 0.0f);
    block.Signal(2);
    ClickAndUpdate(block, 20, 20);
    ClickAndUpdate(block, 20, 20);
    EXPECT_EQ(block.state, 0);
    EXPECT_EQ(block.holdOff, 0);
    Nelet().control = 0;
    ClickAndUpdate(block, 20, 20);
    EXPECT_EQ(block.state, 0);
    Nelet().control = 1;
    ClickAndUpdate(block, 20, 20);
    EXPECT_EQ(block.state, 1);
}

TEST_F(BlockTest, AnOffBlockCannotBeSwitchedOnWhileNeletOrAnEnemyIsInIt) {
    // Nelet is 78 tall, so a top of 122 puts her feet at 200, on the block's top edge, and the
    // click is refused. A top of 121 puts them at 199 and the click is taken. An enemy of kind 20
    // refuses the click, while knives and poison mists never do.
    struct Case {
        const char* name;
        float neletY;  // her proposed top; the block's top is at 200
        int enemyKind;  // 0 none
        bool switchesOn;
    };
    const Case cases[] = {
        {"her feet on its top edge", 122.0f, 0, false},
        {"her feet a pixel above it", 121.0f, 0, true},
        {"an enemy inside it", 1000.0f, 20, false},
        {"a knife inside it never refuses", 1000.0f, ObjectKind::Knife, true},
        {"a poison mist inside it never refuses", 1000.0f, ObjectKind::PoisonMist, true},
        {"the lasting mist inside it never refuses", 1000.0f, ObjectKind::PoisonMistAlways, true},
    };
    for (const Case& c : cases) {
        // The world and the scene's records are cleared for each case, so the sound count starts
        // at zero every time.
        GameWorld::ClearBodies();
        scene.calls.clear();
        auto& block = Block<CClickBlock_S>(0, 200.0f, 200.0f);
        PlaceNelet(200.0f, c.neletY);
        if (c.enemyKind) GameWorld::Add(std::make_unique<ProbeEnemy>(c.enemyKind, 200.0f, 200.0f));
        ClickAndUpdate(block, 220, 220);
        EXPECT_EQ(block.state, c.switchesOn ? 1 : 0) << c.name;
        EXPECT_EQ(SoundCount(SoundId::BlockClick), c.switchesOn ? 1 : 0) << c.name;
    }
}

// Switching off needs no free space: Nelet touches its top and an enemy sits inside, yet the block
// turns off.
TEST_F(BlockTest, AnOnBlockSwitchesOffWhoeverIsNearIt) {
    auto& block = Block<CClickBlock_B>(0, 200.0f, 200.0f);
    block.state = 1;
    PlaceNelet(200.0f, 122.0f);
    GameWorld::Add(std::make_unique<ProbeEnemy>(20, 210.0f, 210.0f));
    ClickAndUpdate(block, 240, 240);
    EXPECT_EQ(block.state, 0);
}

// With a top of 120 her feet are at 198 (2 px above) and with 121 they are at 199; a top of 119
// gives 197, which is too high. Side cases put her right edge at 200 or her left edge at 240. A
// spring launch cancels the switch-off even when she stands on it.
TEST_F(BlockTest, AStandingBlockGoesOnFromAnywhereButOffOnlyUnderNeletOutsideASpringLaunch) {
    struct Case {
        const char* name;
        float nx, ny;
        bool spring;
        bool switchesOff;
    };
    // A 40 x 40 block at (200, 200); Nelet is 40 x 78 and walks 1.5 a frame. Standing on a
    // block she rests one or two pixels above it.
    const Case cases[] = {
        {"standing on it, 2 px above", 210.0f, 120.0f, false, true},
        {"standing on it, 1 px above", 210.0f, 121.0f, false, true},
        {"3 px above it", 210.0f, 119.0f, false, false},
        {"touching its left side", 160.0f, 162.0f, false, false},
        {"touching its right side", 240.0f, 162.0f, false, false},
        {"standing on it during a spring launch", 210.0f, 120.0f, true, false},
        {"far away", 600.0f, 120.0f, false, false},
    };
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        scene.calls.clear();
        auto& block = Block<CClickBlock_S>(1, 200.0f, 200.0f);
        EXPECT_EQ(block.kind, ObjectKind::StandClickBlockS);
        // Parking her first makes the opening click land with no one near, so every case starts
        // from an on block.
        Park();
        ClickAndUpdate(block, 220, 220);
        ASSERT_EQ(block.state, 1) << "a click from afar switches it on";
        PlaceNelet(c.nx, c.ny);
        Nelet().spring = c.spring ? 1 : 0;
        Release();
        ClickAndUpdate(block, 220, 220);
        EXPECT_EQ(block.state, c.switchesOff ? 0 : 1) << c.name;
        EXPECT_EQ(SoundCount(SoundId::BlockClick), c.switchesOff ? 2 : 1) << c.name;
    }
}

// Nelet spans y 150 to 228, which overlaps this 80-tall block at 200 to 280, so switching it on is
// refused even though it is a standing block.
TEST_F(BlockTest, AStandingBlockThatIsOffStillRefusesToTrapNelet) {
    auto& block = Block<CClickBlock_B>(1, 200.0f, 200.0f);
    EXPECT_EQ(block.kind, ObjectKind::StandClickBlockL);
    PlaceNelet(210.0f, 150.0f);
    ClickAndUpdate(block, 240, 240);
    EXPECT_EQ(block.state, 0);
}

TEST_F(BlockTest, ClickBlocksShowTheirOutlineWhenOff) {
    struct Case {
        int size;  // 80 or 40
        int variant;
        int state;
        float left, top;
    };
    // The state adds one chip width to src x. Large variant 0 gives 0 then 80 at y 80, and variant
    // 1 gives 240 then 320 at y 240. Small variant 0 gives 0 then 40 at y 40, and variant 1 gives
    // 240 then 280 at y 240.
    const Case cases[] = {
        {80, 0, 0, 0.0f, 80.0f},    {80, 0, 1, 80.0f, 80.0f},   {80, 1, 0, 240.0f, 240.0f},
        {80, 1, 1, 320.0f, 240.0f}, {40, 0, 0, 0.0f, 40.0f},    {40, 0, 1, 40.0f, 40.0f},
        {40, 1, 0, 240.0f, 240.0f}, {40, 1, 1, 280.0f, 240.0f},
    };
    for (const Case& c : cases) {
        canvas.quads.clear();
        std::unique_ptr<CBase_Object> block;
        if (c.size == 80)
            block = std::make_unique<CClickBlock_B>();
        else
            block = std::make_unique<CClickBlock_S>();
        block->Init(c.variant, 40.0, 40.0);
        block->state = c.state;
        block->Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        const auto& q = canvas.quads[0];
        const std::string what = std::to_string(c.size) + " variant " + std::to_string(c.variant) + " state " +
                                 std::to_string(c.state);
        EXPECT_EQ(q.sheet, c.size == 80 ? StageSheet::ChipsLarge : StageSheet::ChipsSmall) << what;
        EXPECT_EQ(q.src.x, c.left) << what;
        EXPECT_EQ(q.src.y, c.top) << what;
        EXPECT_EQ(q.src.w, float(c.size)) << what;
    }
}

// Timed blocks.

TEST_F(BlockTest, ATimedBlockStartsOnForFiftyFramesAVariantAndGoesOffInItsLastUpdate) {
    // Variant v starts on when v > 0 and goes off in its v × 50th update. Variant 2, for example,
    // is still on after 99 updates and off after the 100th. Variant 0 starts off and stays off
    // after one update.
    for (int variant = 0; variant <= 3; ++variant) {
        GameWorld::ClearBodies();
        auto& block = Block<CTimeBlock_S>(variant, 0.0f, 0.0f);
        EXPECT_EQ(block.state, variant > 0 ? 1 : 0);
        for (int frame = 1; frame < variant * 50; ++frame) block.Update();
        EXPECT_EQ(block.state, variant > 0 ? 1 : 0) << "variant " << variant;
        block.Update();
        EXPECT_EQ(block.state, 0) << "variant " << variant;
    }
}

// The click sets phase 150, and the phase drops by one each update, so after 100 updates it is 50.
// The click that comes with the 100th update neither resets it nor makes a sound, and the block
// goes off in the 150th.
TEST_F(BlockTest, AClickedTimedBlockRunsOneHundredFiftyFramesAndAClickWhileOnChangesNothing) {
    auto& block = Block<CTimeBlock_B>(0, 80.0f, 80.0f);
    ClickAndUpdate(block, 100, 100);
    EXPECT_EQ(block.state, 1);
    EXPECT_EQ(block.phase, 150);
    EXPECT_EQ(SoundCount(SoundId::BlockClick), 1);
    Release();
    for (int frame = 1; frame < 100; ++frame) block.Update();
    ClickAndUpdate(block, 100, 100);  // the 100th Update after the click
    EXPECT_EQ(block.phase, 50) << "neither restarted nor cut short";
    EXPECT_EQ(SoundCount(SoundId::BlockClick), 1);
    Release();
    for (int frame = 101; frame < 150; ++frame) block.Update();
    EXPECT_EQ(block.state, 1);
    block.Update();
    EXPECT_EQ(block.state, 0) << "off in the 150th Update after the click";
}

// Variant 1 would run out in its 50th update; a click in that same update restarts it at 150 with
// a sound.
TEST_F(BlockTest, AClickInTheFrameATimedBlockRunsOutStartsItAgain) {
    auto& block = Block<CTimeBlock_S>(1, 0.0f, 0.0f);
    for (int frame = 1; frame < 50; ++frame) block.Update();
    ClickAndUpdate(block, 20, 20);
    EXPECT_EQ(block.state, 1);
    EXPECT_EQ(block.phase, 150);
    EXPECT_EQ(SoundCount(SoundId::BlockClick), 1);
}

// Signal(3) freezes the phase for three updates, clicks included; only the fourth update counts it
// down.
TEST_F(BlockTest, ATimedBlockWaitsOutItsHoldOff) {
    auto& block = Block<CTimeBlock_S>(1, 0.0f, 0.0f);
    block.Signal(3);
    for (int frame = 0; frame < 3; ++frame) ClickAndUpdate(block, 20, 20);
    EXPECT_EQ(block.phase, 50);
    block.Update();
    EXPECT_EQ(block.phase, 49);
}

TEST_F(BlockTest, ATimedBlockTestsNeletWhereSheStandsButHerFeetWhereTheyGo) {
    // In the first part she spans x 160 to 200 beside the block at 200 to 240, though her next x
    // would put her over it. The click is taken because her sides come from x. In the second part
    // her feet come from nextY: 122 + 78 = 200 is refused, and 121 with vy 1 counts as two pixels
    // lower, so it is refused as well.
    auto& block = Block<CTimeBlock_S>(0, 200.0f, 200.0f);
    // Her sides come from where she is: about to step onto the block's column, she is still
    // beside it, so the click is taken.
    Nelet().x = 160.0f;
    Nelet().nextX = 200.0f;
    Nelet().y = Nelet().nextY = 130.0f;
    ClickAndUpdate(block, 220, 220);
    EXPECT_EQ(block.state, 1);

    GameWorld::ClearBodies();
    auto& second = Block<CTimeBlock_S>(0, 200.0f, 200.0f);
    // Her feet come from where she goes: standing above it, about to drop onto its top.
    Nelet().x = Nelet().nextX = 200.0f;
    Nelet().y = 110.0f;
    Nelet().nextY = 122.0f;
    ClickAndUpdate(second, 220, 220);
    EXPECT_EQ(second.state, 0);
    Nelet().nextY = 121.0f;
    Nelet().vy = 1.0f;  // falling: two pixels lower
    ClickAndUpdate(second, 220, 220);
    EXPECT_EQ(second.state, 0);
    Nelet().vy = 0.0f;
    // With vy 0 and nextY 121 her feet sit at 199, above the top, and the click switches the block
    // on.
    ClickAndUpdate(second, 220, 220);
    EXPECT_EQ(second.state, 1);
}

TEST_F(BlockTest, TimedBlocksShowHowMuchTimeIsLeft) {
    struct Case {
        int state, phase;
        float large, small;
    };
    // The src x steps with the phase: 100 and above gives large 80 and small 120, 50 to 99 gives
    // 160 and 160, and 1 to 49 gives 240 and 200. Off gives 0 and 80. The src y is 160 for large
    // and 40 for small in every case.
    const Case cases[] = {{0, 0, 0.0f, 80.0f},     {1, 150, 80.0f, 120.0f}, {1, 100, 80.0f, 120.0f},
                          {1, 99, 160.0f, 160.0f}, {1, 50, 160.0f, 160.0f}, {1, 49, 240.0f, 200.0f},
                          {1, 1, 240.0f, 200.0f}};
    for (const Case& c : cases) {
        CTimeBlock_B large;
        CTimeBlock_S small;
        large.Init(0, 0.0, 0.0);
        small.Init(0, 0.0, 0.0);
        large.state = small.state = c.state;
        large.phase = small.phase = c.phase;
        canvas.quads.clear();
        large.Draw();
        small.Draw();
        ASSERT_EQ(canvas.quads.size(), 2u);
        EXPECT_EQ(canvas.quads[0].src.x, c.large) << "phase " << c.phase;
        EXPECT_EQ(canvas.quads[0].src.y, 160.0f);
        EXPECT_EQ(canvas.quads[1].src.x, c.small) << "phase " << c.phase;
        EXPECT_EQ(canvas.quads[1].src.y, 40.0f);
    }
}

// Extending blocks.

TEST_F(BlockTest, AnExtendingBlockRisesAfterItsDelayRestsAtFullHeightAndSinksBack) {
    // Variant 0 starts with height 0 and y at 240, the bottom of a block placed at 200. It waits
    // 20 updates, then grows one pixel per update with y rising by one, up to 80. It rests for 40
    // updates, then shrinks one per update back to 0. After that it is growing again with a wait
    // of 40 rather than 20.
    auto& block = Block<CNobiruBlock>(0, 200.0f, 200.0f);
    EXPECT_EQ(block.GetVariant(), 0);
    EXPECT_EQ(block.y, 240.0f);
    EXPECT_EQ(block.height, 0);
    for (int frame = 0; frame < 20; ++frame) block.Update();
    EXPECT_EQ(block.height, 0) << "the first rise waits 20 frames";
    block.Update();
    EXPECT_EQ(block.height, 1);
    EXPECT_EQ(block.y, 239.0f);
    for (int frame = 1; frame < 40; ++frame) block.Update();
    EXPECT_EQ(block.height, 40);
    block.Update();
    EXPECT_EQ(block.height, 41) << "it passes 40 without stopping";
    for (int frame = 41; frame < 80; ++frame) block.Update();
    EXPECT_EQ(block.height, 80);
    EXPECT_EQ(block.wait, 40);
    EXPECT_EQ(block.growing, 0);
    for (int frame = 0; frame < 40; ++frame) block.Update();
    EXPECT_EQ(block.height, 80) << "it rests 40 frames";
    block.Update();
    EXPECT_EQ(block.height, 79);
    EXPECT_EQ(block.y + float(block.height), 240.0f) << "the bottom edge stays";
    for (int frame = 1; frame < 80; ++frame) block.Update();
    EXPECT_EQ(block.height, 0);
    EXPECT_EQ(block.growing, 1);
    EXPECT_EQ(block.wait, 40);
}

TEST_F(BlockTest, EachVariantStopsAtItsOwnHeight) {
    // These are the full heights for variants 0 to 3. 20 waiting updates, `height` rising updates
    // and 40 resting updates leave a block at full height; the next update starts the shrink.
    const int heights[] = {80, 40, 120, 160};
    for (int variant = 0; variant < 4; ++variant) {
        GameWorld::ClearBodies();
        auto& block = Block<CNobiruBlock>(variant, 0.0f, 400.0f);
        for (int frame = 0; frame < 20 + heights[variant] + 40; ++frame) block.Update();
        EXPECT_EQ(block.height, heights[variant]) << "variant " << variant;
        block.Update();
        EXPECT_EQ(block.height, heights[variant] - 1) << "variant " << variant;
    }
}

TEST_F(BlockTest, AnExtendingBlockCarriesNeletAndAnEnemyStandingOnIt) {
    // After 50 updates variant 3 is 30 tall, and both bodies are placed with their feet on its
    // top. For the next 100 updates their feet must stay within 3 px above and 1 px below the
    // rising top, ending at height 130 with Nelet still alive.
    auto& block = Block<CNobiruBlock>(3, 200.0f, 400.0f);  // bottom at 440
    for (int frame = 0; frame < 20 + 30; ++frame) block.Update();
    ASSERT_EQ(block.height, 30);
    PlaceNelet(200.0f, block.y - 78.0f);
    auto& enemy = GameWorld::Add(std::make_unique<ProbeEnemy>(20, 200.0f, block.y - 38.0f));
    for (int frame = 0; frame < 100; ++frame) {
        block.Update();
        const float top = block.y;
        EXPECT_LE(Nelet().y + 78.0f, top + 1.0f) << "frame " << frame;
        EXPECT_GE(Nelet().y + 78.0f, top - 3.0f) << "frame " << frame;
        EXPECT_LE(enemy.y + 38.0f, top + 1.0f) << "frame " << frame;
        EXPECT_GE(enemy.y + 38.0f, top - 3.0f) << "frame " << frame;
    }
    EXPECT_EQ(block.height, 130);
    EXPECT_FALSE(Nelet().dead);
}

TEST_F(BlockTest, AnExtendingBlockStretchesItsPillarChipToItsHeight) {
    // After 45 updates the block is 25 tall, with its top at 440 − 25 = 415. With the camera at
    // 100 it draws at y 315, the full 40 × 80 pillar chip squeezed into a height of 25.
    View.CameraY = 100.0f;
    auto& block = Block<CNobiruBlock>(0, 200.0f, 400.0f);
    for (int frame = 0; frame < 20 + 25; ++frame) block.Update();
    block.Draw();
    ASSERT_EQ(canvas.quads.size(), 1u);
    const auto& q = canvas.quads[0];
    EXPECT_EQ(q.sheet, StageSheet::ChipsSmall);
    EXPECT_EQ(q.src.x, 80.0f);
    EXPECT_EQ(q.src.y, 200.0f);
    EXPECT_EQ(q.src.w, 40.0f);
    EXPECT_EQ(q.src.h, 80.0f);
    EXPECT_EQ(q.dst.y, 440.0f - 25.0f - 100.0f);
    EXPECT_EQ(q.dst.h, 25.0f);
}

// Breakable blocks.

TEST_F(BlockTest, ABreakableBlockBreaksOnTheFirstClickAndTheSecondIsSilent) {
    // The breaking click sets breakAnim 2, and it advances one per update. The next update and a
    // second click give 4 with no new sound. A large block counts from 2 to 7, then drops to 0 and
    // draws nothing.
    auto& block = Block<CKowareBlockS>(0, 120.0f, 200.0f);
    ClickAndUpdate(block, 130, 210);
    EXPECT_EQ(block.state, 0);
    EXPECT_EQ(block.breakAnim, 2);
    EXPECT_EQ(SoundCount(SoundId::Break), 1);
    Release();
    block.Update();
    ClickAndUpdate(block, 130, 210);
    EXPECT_EQ(block.state, 0);
    EXPECT_EQ(block.breakAnim, 4);
    EXPECT_EQ(SoundCount(SoundId::Break), 1);

    auto& large = Block<CKowareBlockB>(0, 400.0f, 200.0f);
    ClickAndUpdate(large, 410, 210);
    for (int frame = 2; frame < 7; ++frame) large.Update();
    EXPECT_EQ(large.breakAnim, 7);
    large.Update();
    EXPECT_EQ(large.breakAnim, 0);
    canvas.quads.clear();
    large.Draw();
    EXPECT_TRUE(canvas.quads.empty()) << "a broken large block leaves nothing";
}

TEST_F(BlockTest, TheFragmentsOfASmallBreakableBlockFallAndDriftApartOverTheirLife) {
    // With the camera at 20, world x 120 draws at X 100, and the intact chip comes from (240, 40).
    // While breaking, three pieces draw with Y = 185 + a: a 25 × 30 piece at X + 5, a right piece
    // at X + 20 + a and a left piece at X − a. For a = 2 that gives dst x 105, 122 and 98 at y
    // 187.
    View.CameraX = 20.0f;
    auto& block = Block<CKowareBlockS>(0, 120.0f, 200.0f);
    block.Draw();
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].src.x, 240.0f);
    EXPECT_EQ(canvas.quads[0].src.y, 40.0f);

    ClickAndUpdate(block, 110, 210);
    for (int a = 2; a <= 19; ++a) {
        ASSERT_EQ(block.breakAnim, a);
        canvas.quads.clear();
        block.Draw();
        ASSERT_EQ(canvas.quads.size(), 3u);
        const float X = 100.0f, Y = 200.0f - 15.0f + float(a);
        const auto& big = canvas.quads[0];
        const auto& right = canvas.quads[1];
        const auto& left = canvas.quads[2];
        EXPECT_EQ(big.src.x, 360.0f);
        EXPECT_EQ(big.src.y, 45.0f);
        EXPECT_EQ(big.src.w, 25.0f);
        EXPECT_EQ(big.src.h, 30.0f);
        EXPECT_EQ(big.dst.x, X + 5.0f);
        EXPECT_EQ(big.dst.y, Y);
        EXPECT_EQ(right.src.x, 388.0f);
        EXPECT_EQ(right.src.w, 12.0f);
        EXPECT_EQ(right.dst.x, X + 20.0f + float(a));
        EXPECT_EQ(left.dst.x, X - float(a));
        EXPECT_EQ(left.dst.y, Y);
        EXPECT_EQ(left.dst.h, 15.0f);
        block.Update();
    }
    EXPECT_EQ(block.breakAnim, 0);
    canvas.quads.clear();
    block.Draw();
    EXPECT_TRUE(canvas.quads.empty());
}

// Crumbling blocks.

TEST_F(BlockTest, ACrumblingBlockStaysWhileSorvinStandsOnItAndFallsTheFrameAfterHeLeaves) {
    // The probe is 40 × 58 with its top at 142, so its feet are at 200 on the block's top. Once
    // Signal(1) starts the block, 30 updates with him on it leave it up with crumble 1. Moving him
    // out lets it fall in the next update: state 0, crumble 2 and one sound.
    auto& block = Block<CKuzureBlockS>(0, 200.0f, 200.0f);
    auto& sorvin = GameWorld::Add(std::make_unique<ProbeEnemy>(ObjectKind::Sorvin, 200.0f, 142.0f, 40, 58));
    block.Signal(1);  // Nelet set it off and walked on
    EXPECT_EQ(block.GetVariant(), 1);
    for (int frame = 0; frame < 30; ++frame) block.Update();
    EXPECT_EQ(block.state, 1);
    EXPECT_EQ(block.crumble, 1);
    sorvin.nextX = 238.0f;  // inset by 3 his box starts at 241, past the block's right edge
    block.Update();
    EXPECT_EQ(block.state, 0);
    EXPECT_EQ(block.crumble, 2);
    EXPECT_EQ(SoundCount(SoundId::Crumble), 1);
}

TEST_F(BlockTest, ASorvinThatIsDyingOrGoneHoldsNoCrumblingBlockUp) {
    // Either a dying Sorvin or an inactive one must let the started block fall in the very next
    // update.
    for (const bool gone : {false, true}) {
        GameWorld::ClearBodies();
        auto& block = Block<CKuzureBlockS>(0, 200.0f, 200.0f);
        auto& sorvin = GameWorld::Add(std::make_unique<ProbeEnemy>(ObjectKind::Sorvin, 200.0f, 142.0f, 40, 58));
        block.Signal(1);
        block.Update();
        EXPECT_EQ(block.state, 1) << gone;
        if (gone)
            sorvin.active = 0;
        else
            sorvin.dying = 1;  // thrown off by a needle, still above the block
        block.Update();
        EXPECT_EQ(block.state, 0) << gone;
    }
}

// Without a Signal the block stays up and crumble stays 0, whoever stands on it.
TEST_F(BlockTest, AnIdleCrumblingBlockIgnoresWhoStandsOnIt) {
    auto& block = Block<CKuzureBlockB>(0, 200.0f, 200.0f);
    block.Update();
    EXPECT_EQ(block.state, 1);
    EXPECT_EQ(block.crumble, 0);
    EXPECT_EQ(SoundCount(SoundId::Crumble), 0);
}

TEST_F(BlockTest, FallenCrumblingBlocksSinkThroughTheirPiecesAndVanish) {
    struct Case {
        int crumble;
        float large;  // -1 draws nothing
        float small;
    };
    // These rows give the src x for each crumble value, or −1 for nothing drawn. The large block
    // draws from 2 to 13 and the small one from 2 to 21, with a new chip every four steps; crumble
    // 1 and 22 draw nothing. The draw moves down one pixel per step: dst y = 200 − 40 (camera) +
    // crumble.
    const Case cases[] = {{1, -1.0f, -1.0f},     {2, 0.0f, 160.0f},     {5, 0.0f, 160.0f},  {6, 80.0f, 200.0f},
                          {13, 160.0f, 240.0f},  {14, -1.0f, 280.0f},   {17, -1.0f, 280.0f}, {18, -1.0f, 320.0f},
                          {21, -1.0f, 320.0f},   {22, -1.0f, -1.0f}};
    View.CameraY = 40.0f;
    for (const Case& c : cases) {
        CKuzureBlockB large;
        CKuzureBlockS small;
        large.Init(0, 0.0, 200.0);
        small.Init(0, 0.0, 200.0);
        large.state = small.state = 0;
        large.crumble = small.crumble = c.crumble;
        for (auto [object, left, sheet, top] :
             {std::tuple{static_cast<CBase_Object*>(&large), c.large, StageSheet::ChipsLarge, 480.0f},
              std::tuple{static_cast<CBase_Object*>(&small), c.small, StageSheet::ChipsSmall, 80.0f}}) {
            canvas.quads.clear();
            object->Draw();
            const std::string what = "crumble " + std::to_string(c.crumble) + " size " + std::to_string(object->width);
            if (left < 0.0f) {
                EXPECT_TRUE(canvas.quads.empty()) << what;
                continue;
            }
            ASSERT_EQ(canvas.quads.size(), 1u) << what;
            EXPECT_EQ(canvas.quads[0].sheet, sheet) << what;
            EXPECT_EQ(canvas.quads[0].src.x, left) << what;
            EXPECT_EQ(canvas.quads[0].src.y, top) << what;
            EXPECT_EQ(canvas.quads[0].dst.y, 160.0f + float(c.crumble)) << what;
        }
    }
}

TEST_F(BlockTest, ACrumblingBlockCountsOutItsFallAndDrawsItsChipWhilePresent) {
    // The intact chips come from (280, 40) for the small block and (240, 80) for the large one.
    // With no one on either, the first update after Signal(1) already gives crumble 2. The large
    // block then counts to 13 and resets to 0, and the small one counts to 21 and resets to 0,
    // staying gone.
    auto& small = Block<CKuzureBlockS>(0, 0.0f, 0.0f);
    auto& large = Block<CKuzureBlockB>(0, 0.0f, 0.0f);
    small.Draw();
    large.Draw();
    ASSERT_EQ(canvas.quads.size(), 2u);
    EXPECT_EQ(canvas.quads[0].src.x, 280.0f);
    EXPECT_EQ(canvas.quads[0].src.y, 40.0f);
    EXPECT_EQ(canvas.quads[1].src.x, 240.0f);
    EXPECT_EQ(canvas.quads[1].src.y, 80.0f);
    small.Signal(1);
    large.Signal(1);
    small.Update();
    large.Update();
    for (int frame = 3; frame < 14; ++frame) large.Update();
    EXPECT_EQ(large.crumble, 13);
    large.Update();
    EXPECT_EQ(large.crumble, 0);
    for (int frame = 3; frame < 22; ++frame) small.Update();
    EXPECT_EQ(small.crumble, 21);
    small.Update();
    EXPECT_EQ(small.crumble, 0);
    EXPECT_EQ(small.state, 0) << "gone for good";
}

// A whole stage: Nelet walks over a crumbling block in the floor.
class CrumblingScenario : public stagetest::StageTest {};

TEST_F(CrumblingScenario, TheBlockFallsInTheFirstFrameNeletNoLongerStandsOnIt) {
    // Row 11 is a floor of code-2 blocks with one crumbling block (code 92) at column 7. The
    // player starts at column 4, row 9 with code 11, which faces right, so she walks across it.
    MapBuilder map;
    map.Legend('#', 2).Legend('c', 92).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "",
                                                             "#######c########"});
    map.Cell(Layer::Object, 4, 9, 11);
    LoadStage(map.Write("data/mainmap/test.bin"));
    // at(0) throws if the map built no crumbling block, before the null check is reached.
    auto* block = dynamic_cast<CKuzureBlockS*>(stagetest::ObjectsOfKind(ObjectKind::CrumblingBlockS).at(0));
    ASSERT_NE(block, nullptr);
    stagetest::StageStepper stepper;
    const int started = stepper.RunUntil([&] { return block->crumble == 1; }, 200);
    ASSERT_EQ(block->crumble, 1) << "after " << started << " frames";
    bool stoodLastFrame = true;
    // Before each step the loop records whether she overlaps the block, so the last value recorded
    // comes from the frame in which it fell. The loop stops after 400 frames at most.
    while (block->state == 1 && stepper.frames < 400) {
        stoodLastFrame = HitResult::RectOverlap(NeletStandBox(*GameWorld::player), block->Rect());
        stepper.Step();
    }
    ASSERT_EQ(block->state, 0);
    EXPECT_TRUE(stoodLastFrame) << "she still stood on it in the frame before";
    EXPECT_FALSE(HitResult::RectOverlap(NeletStandBox(*GameWorld::player), block->Rect()));
    // She is past the block's x, so it fell once she walked off its far side, not under her.
    EXPECT_GT(GameWorld::player->x, block->x) << "she walked off its far side";
    EXPECT_FALSE(GameWorld::player->dead);
}

}  // namespace
