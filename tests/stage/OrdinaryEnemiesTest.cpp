// The walking enemy, the fairy, the mushroom and the poison mist: what they do to Nelet and the
// doll, how fairies fly, and what each draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/stage/GameWorld.h"
#include "source/stage/OrdinaryEnemies.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

class OrdinaryEnemies : public stagetest::StageTest {
protected:
    // Loads the map and returns the enemy created from `code` at the cell.
    CEnemyBASE& Play(MapBuilder map, int code, int column, int row) {
        LoadStage(map.Cell(Layer::Object, column, row, code).Write("data/mainmap/enemies.bin"));
        // The enemy is looked up by the top-left pixel of its cell, at 40 pixels per cell: column
        // 7, row 5 gives (280, 200).
        CEnemyBASE* e = stagetest::EnemyAt(40.0f * float(column), 40.0f * float(row));
        // A function that returns a reference cannot use ASSERT_NE, because gtest's ASSERT macros
        // return void, so a missing enemy is only recorded as a failure here.
        EXPECT_NE(e, nullptr);
        return *e;
    }
};

// A floor of small blocks along row 11 (top at y 440); Nelet starts at column 12 of row 9.
MapBuilder Floor() {
    // The floor is 16 blocks wide, 640 pixels, with its top at y 440. Enemies put on row 10 stand
    // on it at y 400.
    return MapBuilder().Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "################"}).Cell(
        Layer::Object, 12, 9, 11);
}

// Every fairy starts at column 7, row 5, which is (280, 200). It moves one pixel a frame along one
// axis until the table's stop point, hovers there, then starts back the way it came.
TEST_F(OrdinaryEnemies, FairiesFlyStraightHoverSixtyFramesWhereStoppedAndFlyBack) {
    const struct {
        const char* name;
        int code;
        float dx, dy;       // its way out, per frame
        float stopX, stopY; // where a wall or the map edge stops it
        MapBuilder map;
    } cases[] = {
        {"right to a wall", 71, 1.0f, 0.0f, 442.0f, 200.0f,
         MapBuilder().Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "............#"})},
        {"right to the map edge", 71, 1.0f, 0.0f, 599.0f, 200.0f, MapBuilder()},
        {"left to the map edge", 72, -1.0f, 0.0f, 0.0f, 200.0f, MapBuilder()},
        {"up to the map edge", 73, 0.0f, -1.0f, 280.0f, 0.0f, MapBuilder()},
        {"down to the map edge", 74, 0.0f, 1.0f, 280.0f, 441.0f, MapBuilder()},
        {"down to a floor", 74, 0.0f, 1.0f, 280.0f, 401.0f,
         MapBuilder().Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "################"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEnemyBASE& fairy = Play(c.map, c.code, 7, 5);
        const int outward = fairy.direction;
        int frames = 0;
        // The 700-frame cap ends the loop if a fairy never reaches its stop point. Each frame must
        // move exactly (dx, dy), so any diagonal drift or change of speed fails on that frame.
        while ((fairy.x != c.stopX || fairy.y != c.stopY) && frames < 700) {
            const float x = fairy.x, y = fairy.y;
            fairy.Update();
            ++frames;
            ASSERT_EQ(fairy.x - x, c.dx);
            ASSERT_EQ(fairy.y - y, c.dy);
        }
        int still = 0;
        // The first Update counts as the frame it is stopped. The loop then counts frames spent on
        // the stop point, capped at 100 so a fairy that never leaves cannot hang the test.
        for (fairy.Update(); fairy.x == c.stopX && fairy.y == c.stopY && still < 100; fairy.Update()) ++still;
        EXPECT_EQ(still, 60) << "the frame it is stopped and 59 more";
        // On the first frame after the hover, it has already stepped one pixel back along its way
        // out.
        EXPECT_EQ(fairy.x - c.stopX, -c.dx);
        EXPECT_EQ(fairy.y - c.stopY, -c.dy);
        EXPECT_NE(fairy.direction, outward);
        // The new direction is the reverse of the old: 6 and 4 swap, 8 and 2 swap.
        EXPECT_EQ(fairy.direction, outward == 6 ? 4 : outward == 4 ? 6 : outward == 8 ? 2 : 8);
    }
}

// Codes 20 and 23 are walkers standing on the floor at row 10; code 71 is a fairy on Nelet's own
// row 9. Each starts at column 6, six cells left of her, and only the enemy is updated, so it has
// to come to her.
TEST_F(OrdinaryEnemies, WalkersAndFairiesThatRunIntoNeletKillHerAndTurnAway) {
    for (const int code : {20, 23, 71}) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        scene.calls.clear();
        CEnemyBASE& e = Play(Floor(), code, 6, code == 71 ? 9 : 10);
        int frames = 0;
        while (Nelet().dead == 0 && frames++ < 400) e.Update();
        ASSERT_EQ(Nelet().dead, 1);
        // Her counter is checked as 0 and the death sound as playing exactly once.
        EXPECT_EQ(Nelet().counter, 0);
        EXPECT_EQ(SoundCount(SoundId::Death), 1);
        EXPECT_EQ(e.blocked, 1);
        EXPECT_EQ(e.direction, code == 71 ? 6 : 4) << "a walker turns at once; a fairy turns after its hover";
        // The enemy also turns from her and reloads its counter: 60 for the fairy, its hover
        // length, and 10 for a walker.
        EXPECT_EQ(e.counter, code == 71 ? 60 : 10);
    }
}

// The mushroom stands at column 5 of row 10; a sound is expected only when her size actually
// changes.
TEST_F(OrdinaryEnemies, AWalkingMushroomThatReachesNeletChangesHerSizeOnlyWhenItMatters) {
    const struct {
        const char* name;
        int code;
        bool startSmall;
        bool endSmall;
        int sound;  // 0: none
    } cases[] = {
        {"shrinking mushroom, tall Nelet", 33, false, true, SoundId::Shrink},
        {"shrinking mushroom, small Nelet", 33, true, true, 0},
        {"growing mushroom, small Nelet", 36, true, false, SoundId::Grow},
        {"growing mushroom, tall Nelet", 36, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.calls.clear();
        CEnemyBASE& mushroom = Play(Floor(), c.code, 5, 10);
        CPlayer& p = Nelet();
        if (c.startSmall) p.SetSmall(true);
        // Her heights are 78 tall and 38 small. Going from tall to small must lower her top by 40,
        // so y grows by 40 while y + height stays the same.
        const float feet = p.y + float(p.height);
        p.x = p.nextX = mushroom.x + 1.0f;  // where the mushroom's next step takes it
        mushroom.Update();
        // The mushroom is used up even when her size already matches.
        EXPECT_EQ(mushroom.active, 0);
        EXPECT_EQ(p.small != 0, c.endSmall);
        EXPECT_EQ(p.height, c.endSmall ? 38 : 78);
        EXPECT_EQ(p.y + float(p.height), feet) << "her feet stay where they were";
        EXPECT_EQ(p.nextY, p.y);
        EXPECT_EQ(scene.Calls("PlaySe").size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(SoundCount(c.sound), 1);
        }
        EXPECT_EQ(p.dead, 0);
    }
}

// The mist occupies (200, 200) to (240, 240). Boxes that only touch at an edge count as meeting.
// Cursor x 170 puts the doll at 185 to 200, touching the left edge, so it is caught; 169 ends at
// 199 and misses. x 225 starts the doll at 240, on the right edge; 226 misses. Cursor y 174 and
// 229 touch the top and bottom; y 230 starts at 241 and misses. With the camera at 100, cursor 70
// is map x 170.
TEST_F(OrdinaryEnemies, APoisonMistCatchesTheDollWhereTheirBoxesMeet) {
    // The doll's box runs from the cursor + (15, 11) to + (30, 26), in map pixels.
    const struct {
        int cursorX, cursorY;
        float cameraX;
        bool caught;
    } cases[] = {
        {170, 174, 0.0f, true},  {225, 229, 0.0f, true},  {169, 200, 0.0f, false},
        {226, 200, 0.0f, false}, {200, 230, 0.0f, false}, {70, 200, 100.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cursorX << "," << c.cursorY << " camera " << c.cameraX);
        scene.calls.clear();
        CEnemyBASE& mist = Play(MapBuilder(), 91, 5, 5);
        View.CameraX = c.cameraX;
        Input.now.x = c.cursorX;
        Input.now.y = c.cursorY;
        mist.Update();
        CPlayer& p = Nelet();
        EXPECT_EQ(p.dollCaught, c.caught ? 1 : 0);
        // A caught doll takes control away from Nelet.
        EXPECT_EQ(p.control, c.caught ? 0 : 1);
        EXPECT_EQ(SoundCount(SoundId::Death), c.caught ? 1 : 0);
        EXPECT_EQ(p.dead, 0) << "the mist is harmless to Nelet herself";
    }
}

// Code 90 is the mist as the poison switch leaves it; clearing active reproduces that state.
TEST_F(OrdinaryEnemies, APoisonMistCatchesNothingAfterTheGoalOrAKnockOutOrWhileSwitchedOff) {
    const struct {
        const char* name;
        int code;
        bool goal, bossKO, poison;
    } cases[] = {
        {"goal reached", 91, true, false, true},
        {"boss knocked out", 91, false, true, true},
        {"poison switched off", 90, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.calls.clear();
        CEnemyBASE& mist = Play(MapBuilder(), c.code, 5, 5);
        if (!c.poison) mist.active = 0;  // as the poison switch leaves it
        CPlayer& p = Nelet();
        p.goal = c.goal ? 1 : 0;
        p.bossKO = c.bossKO ? 1 : 0;
        // The 77 is a marker value, so any write to her counter shows up.
        p.counter = 77;
        // A cursor at (200, 200) puts the doll at 215 to 230, inside the mist. Only the case's
        // condition can therefore keep it from being caught.
        Input.now.x = 200;
        Input.now.y = 200;
        mist.Update();
        EXPECT_EQ(p.dollCaught, 0);
        EXPECT_EQ(p.counter, 77);
        EXPECT_TRUE(scene.Calls("PlaySe").empty());
    }
}

// The animation counter changes every 7 frames: 130 frames give 18 changes, the last at 126. The
// landed level climbs one per frame to 60, falls to 0 by frame 120, then climbs back to 10 at
// frame 130.
TEST_F(OrdinaryEnemies, MistsFlickerEverySevenFramesAndFadeBetweenFullAndHalfStrength) {
    CEnemyBASE& mist = Play(MapBuilder(), 91, 5, 5);
    // The doll sits at 615 to 630, well clear of the mist's box.
    Input.now.x = Input.now.y = 600;  // the doll far away
    std::vector<int> flips;
    int lowest = 60, highest = 0;
    for (int frame = 1; frame <= 130; ++frame) {
        const int before = mist.animCounter;
        mist.Update();
        if (mist.animCounter != before) flips.push_back(frame);
        lowest = std::min(lowest, mist.landed);
        highest = std::max(highest, mist.landed);
    }
    EXPECT_EQ(flips, (std::vector<int>{7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 105, 112, 119, 126}));
    EXPECT_EQ(highest, 60);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(mist.landed, 10) << "up to 60 in 60 frames, back to 0 in 60, up again";
}

// Cell (5, 4) is map pixel (200, 160); with the camera at (30, 10) it is drawn at (170, 150). The
// destination is always the source's size, so fairies draw 50 square inside a 40-wide box.
TEST_F(OrdinaryEnemies, EachEnemyDrawsItsOwnCellAtItsBoxWhateverItsSpin) {
    using Sheet = StageSheet;
    const struct {
        int code;
        Sheet sheet;
        StageRect src;
    } cases[] = {
        {20, Sheet::Enemies, {40, 0, 40, 40}},     {21, Sheet::Enemies, {40, 40, 40, 40}},
        {22, Sheet::Enemies, {0, 0, 40, 40}},      {23, Sheet::Enemies, {0, 40, 40, 40}},
        {24, Sheet::Enemies, {40, 0, 40, 40}},     {27, Sheet::Enemies, {0, 40, 40, 40}},
        {31, Sheet::ChipsSmall, {40, 200, 40, 40}}, {33, Sheet::ChipsSmall, {40, 200, 40, 40}},
        {34, Sheet::ChipsSmall, {0, 200, 40, 40}},  {36, Sheet::ChipsSmall, {0, 200, 40, 40}},
        {90, Sheet::ChipsSmall, {400, 240, 40, 40}}, {91, Sheet::ChipsSmall, {320, 240, 40, 40}},
        {71, Sheet::Fairies, {50, 0, 50, 50}},      {72, Sheet::Fairies, {150, 0, 50, 50}},
        {73, Sheet::Fairies, {50, 50, 50, 50}},     {74, Sheet::Fairies, {150, 50, 50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code);
        CEnemyBASE& e = Play(MapBuilder(), c.code, 5, 4);
        // Only codes 20 to 27 spin; timer 32 gives angle 16384, which is 512 units per timer step.
        const bool spins = c.code >= 20 && c.code <= 27;
        if (spins) e.timer = 32;  // a quarter turn
        View.CameraX = 30.0f;
        View.CameraY = 10.0f;
        stagetest::RecordingCanvas canvas;
        e.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        const auto& q = canvas.quads[0];
        EXPECT_EQ(q.sheet, c.sheet);
        EXPECT_EQ(q.src.x, c.src.x);
        EXPECT_EQ(q.src.y, c.src.y);
        EXPECT_EQ(q.src.w, c.src.w);
        EXPECT_EQ(q.src.h, c.src.h);
        EXPECT_EQ(q.dst.x, 170.0f);
        EXPECT_EQ(q.dst.y, 150.0f);
        EXPECT_EQ(q.dst.w, c.src.w);
        EXPECT_EQ(q.dst.h, c.src.h);
        EXPECT_EQ(q.angle, spins ? 16384u : 0u);
        EXPECT_EQ(e.width, 40) << "the box keeps its size";
        // Mists have a 40-pixel-tall box; every other code here has 38.
        EXPECT_EQ(e.height, c.code >= 90 ? 40 : 38);
    }
}

TEST_F(OrdinaryEnemies, FairiesAlternateTheirTwoPicturesEveryFifteenFramesWhileTheStageRuns) {
    CEnemyBASE& fairy = Play(MapBuilder(), 72, 5, 4);
    stagetest::RecordingCanvas canvas;
    for (int i = 0; i < 60; ++i) fairy.Draw();
    std::vector<float> columns;
    // Sampling quads 0, 15, 30 and 45 takes one draw from each 15-frame run, so the pictures
    // should alternate between columns 150 and 100.
    for (std::size_t i = 0; i < canvas.quads.size(); i += 15) columns.push_back(canvas.quads[i].src.x);
    EXPECT_EQ(columns, (std::vector<float>{150, 100, 150, 100}));
    View.StageRunning = false;
    canvas.quads.clear();
    for (int i = 0; i < 30; ++i) fairy.Draw();
    for (const auto& q : canvas.quads) EXPECT_EQ(q.src.x, canvas.quads[0].src.x) << "the pause menu freezes it";
}

// Clearing active hides the walker (22), the mushroom (33) and the live mist (91). The
// switched-off mist (90) still draws, one row below its live chip: (400, 280) instead of (400,
// 240).
TEST_F(OrdinaryEnemies, StompedWalkersAndEatenMushroomsDrawNothingButASwitchedOffMistShows) {
    for (const int code : {22, 33, 90, 91}) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        CEnemyBASE& e = Play(MapBuilder(), code, 5, 4);
        e.active = 0;
        stagetest::RecordingCanvas canvas;
        // The draw goes through the world's enemy pass, the way a stage frame draws, not through
        // the enemy's own Draw.
        GameWorld::DrawEnemies();
        if (code == 90) {
            ASSERT_EQ(canvas.quads.size(), 1u);
            EXPECT_EQ(canvas.quads[0].src.x, 400.0f);
            EXPECT_EQ(canvas.quads[0].src.y, 280.0f);
        } else {
            EXPECT_TRUE(canvas.quads.empty());
        }
    }
}

TEST_F(OrdinaryEnemies, TheMistsColourFadesWithItsLevel) {
    CEnemyBASE& mist = Play(MapBuilder(), 91, 5, 5);
    Input.now.x = Input.now.y = 600;
    // 60 updates take the level from 0 to 60, so the alpha is 255 - 120 = 135, which is 0x87, over
    // full white.
    for (int i = 0; i < 60; ++i) mist.Update();
    stagetest::RecordingCanvas canvas;
    mist.Draw();
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].colour, 0x87FFFFFFu);  // alpha 255 - 2 x 60
}

// The floor here is only 7 blocks, columns 0 to 6, ending at x 280. The walker starts at column 4,
// so 200 calls would walk it off the edge unless OnHit turns it.
TEST_F(OrdinaryEnemies, OnHitWalksWithTheLedgeTurnForEveryKindAndRestartsTheSpinUnderTheCursor) {
    // A kind-20 walker, which falls off ledges when it moves on its own, turns back through
    // OnHit; the cursor over its screen square sets its spin back to the start.
    CEnemyBASE& e = Play(MapBuilder().Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "#######"}), 20,
                         4, 10);
    Input.now.x = 0;
    Input.now.y = 0;
    for (int i = 0; i < 200; ++i) e.OnHit();
    // Row 10 is y 400, so the walker is still standing on the floor.
    EXPECT_EQ(e.y, 400.0f) << "it never fell";
    EXPECT_EQ(e.direction, 4);
    e.timer = 99;
    // The screen position is the map position minus the camera; adding 20 puts the cursor at the
    // middle of its 40-pixel square.
    Input.now.x = int(e.x - View.CameraX) + 20;
    Input.now.y = int(e.y - View.CameraY) + 20;
    e.OnHit();
    EXPECT_EQ(e.timer, 0);
}

}  // namespace
