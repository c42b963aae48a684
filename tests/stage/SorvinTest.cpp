// Sorvin: standing, walking, the spring launch, the needle, the meeting with Nelet and his
// picture in each of these.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

namespace K = ObjectKind;
using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::ProbeEnemy;
using stagetest::ProbeObject;

// Builds on the stage fixture with three helpers: Play loads a map holding one Sorvin, Add puts a
// probe object into the world, and StepBodies runs a frame of enemy and object updates with
// nothing else of the stage.
class SorvinTest : public stagetest::StageTest {
protected:
    // Loads the map with Sorvin of `code` at column `column` of row 9 (his feet on a floor along
    // row 11) and returns him.
    CEnemyBASE& Play(MapBuilder map, int code, int column) {
        // Cells are 40 pixels, so column c puts him at x = 40c, and row 9 puts him at y 360, 80
        // pixels above the floor top at 440.
        LoadStage(map.Cell(Layer::Object, column, 9, code).Write("data/mainmap/sorvin.bin"));
        auto found = stagetest::EnemiesOfKind(K::Sorvin);
        // This check is non-fatal because gtest's ASSERT macros need a function that returns void,
        // and this one returns a reference.
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }

    // A probe object (spring or needle) added to the map's objects.
    ProbeObject& Add(int kind, float x, float y, int variant = 0) {
        // Each probe is a 40 by 40 box with its corner at (x, y). A spring at y 440 therefore sits
        // in the floor row, and a needle at y 400 fills the 40 pixels just above it.
        return GameWorld::Add(std::make_unique<ProbeObject>(kind, x, y, 40, 40, variant));
    }

    // Every enemy updates before any object, so objects see Sorvin where this frame left him.
    // Nothing outside these two lists is stepped here.
    static void StepBodies() {
        for (const auto& enemy : GameWorld::enemies) enemy->Update();
        for (const auto& object : GameWorld::objects) object->Update();
    }
};

// Small blocks along row 11 (top at y 440), '.' leaving a hole.
MapBuilder Floor(const std::string& row = "################") {
    // Twelve rows are drawn and only row 11 has cells. The default sixteen cells span x 0 to 640,
    // and a '.' at index 8 leaves x 320 to 360 open.
    return MapBuilder().Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", row});
}

TEST_F(SorvinTest, AStandingSorvinNeverMovesOverAGapASpringOrANeedle) {
    // Codes 41 and 44 are the standing Sorvins, facing right and facing left as the picture cases
    // below show.
    for (const int code : {41, 44}) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        // Column 6 puts him at x 240 with nothing under him, yet y must stay 360, so a standing
        // Sorvin does not fall.
        CEnemyBASE& s = Play(MapBuilder(), code, 6);  // no floor at all
        // The spring lies right under his feet and the needle overlaps the lower part of his box,
        // the same spots that make a walking Sorvin launch or die.
        Add(K::Spring, 240.0f, 440.0f);
        Add(K::SorvinNeedle, 240.0f, 400.0f, 8);
        for (int i = 0; i < 200; ++i) StepBodies();
        EXPECT_EQ(s.x, 240.0f);
        EXPECT_EQ(s.y, 360.0f);
        EXPECT_EQ(s.dying, 0);
        EXPECT_EQ(s.spring, 0);
        // No sound or other service call may be recorded in any of the 200 frames.
        EXPECT_TRUE(scene.calls.empty());
    }
}

TEST_F(SorvinTest, ASpringLaunchDipsTenPixelsRises170InEightyFiveFramesThenLooksForGround) {
    const struct {
        const char* name;
        bool ledgeAtTheTop;
    } cases[] = {{"nothing at the top: he falls", false}, {"a ledge at the top holds him", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.calls.clear();
        // Code 43 walks right from x 120, and the hole at index 8 holds the spring, so he reaches
        // it at x 320.
        CEnemyBASE& s = Play(Floor("########.#######"), 43, 3);
        ProbeObject& spring = Add(K::Spring, 320.0f, 440.0f);
        // The ledge's top at 280 is exactly where his feet are at the peak of the rise, since 200
        // + 80 = 280.
        if (c.ledgeAtTheTop) Add(K::NormalBlockS, 320.0f, 280.0f);
        int frames = 0;
        while (!s.spring && frames++ < 400) StepBodies();
        ASSERT_EQ(s.spring, 1);
        EXPECT_EQ(s.x, 320.0f) << "he stands on the spring's middle";
        EXPECT_EQ(SoundCount(SoundId::SpringLaunch), 1);
        EXPECT_EQ(spring.signals, (std::vector<int>{SignalCode::Press, SignalCode::SpringPressed}));

        std::vector<float> ys;
        for (int i = 0; i < 95; ++i) {
            StepBodies();
            ys.push_back(s.y);
            ASSERT_EQ(s.x, 320.0f);
        }
        // Traced: the dip takes y from 360 down 1 pixel a frame to 370 at index 9. Indices 10 to
        // 94 are 85 frames rising 2 pixels each, and 370 - 170 = 200.
        EXPECT_EQ(ys[9], 370.0f);
        EXPECT_EQ(ys[94], 200.0f);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(ys[std::size_t(i)], 361.0f + float(i));
        EXPECT_EQ(SoundCount(SoundId::Fall), 0);
        StepBodies();  // the frame that looks for ground
        EXPECT_EQ(s.spring, 0);
        EXPECT_EQ(s.y, 200.0f);
        // Without the ledge, moveState becomes 2 (falling) and the Fall sound plays once; with it,
        // he stands with moveState 0 and no sound.
        EXPECT_EQ(s.moveState, c.ledgeAtTheTop ? 0 : 2);
        EXPECT_EQ(SoundCount(SoundId::Fall), c.ledgeAtTheTop ? 0 : 1);
    }
}

TEST_F(SorvinTest, AnUpwardNeedleMakesHimHopFallAndVanishAfter141FramesAndHeCannotBeMetThen) {
    // Walking right from x 120 along an unbroken floor, he steps into the needle at x 320.
    CEnemyBASE& s = Play(Floor(), 43, 3);
    Add(K::SorvinNeedle, 320.0f, 400.0f, 8);
    int frames = 0;
    while (s.dying == 0 && frames++ < 400) StepBodies();
    ASSERT_EQ(s.dying, 1);
    EXPECT_EQ(SoundCount(SoundId::Death), 1);
    const float x = s.x;
    // ys[0] is his height on the needle's own frame, already 2 pixels above the 360 he walked at.
    std::vector<float> ys{s.y};
    // The cap of 300 samples stops a body that never turns inactive.
    while (s.active && ys.size() < 300) {
        StepBodies();
        ys.push_back(s.y);
    }
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.dying, 0);
    // Traced: 21 heights rise from 358 to 318, then 121 more frames carry him down to 578, giving
    // 142 samples in all.
    EXPECT_EQ(ys.size(), 142u) << "141 frames of motion, the needle's own frame first";
    EXPECT_EQ(ys[0], 358.0f);
    EXPECT_EQ(ys[20], 318.0f) << "up 2 pixels a frame for 21 frames";
    EXPECT_EQ(ys[141], 578.0f);
    EXPECT_EQ(s.x, x) << "only his height changes";

    // Nelet on the spot where he vanished: nothing happens.
    CPlayer& p = *GameWorld::player;
    // Nelet is set on his last spot, current and next position alike, so the hit check has every
    // chance to report a meeting; goal staying 0 shows that a vanished Sorvin cannot be met.
    p.x = p.nextX = s.x;
    p.y = p.nextY = s.y;
    HitResult::HitPlayerEnemy(s);
    EXPECT_EQ(p.goal, 0);
}

TEST_F(SorvinTest, MeetingNeletEndsTheStageAndHeTurnsToFaceHer) {
    // Direction values match the meeting-box test below: 5 faces right, 8 faces left, 4 walks left
    // and 6 walks right. A jump of 0 means the sideways move is not checked.
    const struct {
        const char* name;
        int sorvinCode;
        int sorvinColumn;
        int neletCode;  // 11 walks right, 12 left
        int neletColumn;
        bool falling;
        int direction;  // his direction after the meeting
        float jump;     // his sideways jump
    } cases[] = {
        {"facing right, met from the left", 41, 8, 11, 2, false, 8, 50.0f},
        {"facing left, met from the right", 44, 8, 12, 13, false, 5, -50.0f},
        {"facing right, met from the right", 41, 6, 12, 13, false, 5, 0.0f},
        {"walking left into her", 42, 10, 11, 2, false, 4, 0.0f},
        {"falling: he does not turn", 41, 8, 11, 2, true, 5, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.calls.clear();
        // Nelet starts in row 9 on the floor: code 11 at column 2 walks right toward him, and code
        // 12 at column 13 walks left toward him.
        CEnemyBASE& s = Play(Floor().Cell(Layer::Object, c.neletColumn, 9, c.neletCode), c.sorvinCode, c.sorvinColumn);
        // Setting moveState 2 before the first frame makes him falling at the meeting, and the
        // meeting must leave it at 0.
        if (c.falling) s.moveState = 2;
        stagetest::StageStepper stepper;
        float before = s.x;
        const int frames = stepper.RunUntil(
            [&] {
                if (GameWorld::player->goal) return true;
                // before keeps his x from the last frame without a goal, so s.x - before is the
                // move made on the meeting frame alone, +50 or -50 when he turns.
                before = s.x;
                return false;
            },
            600);
        ASSERT_LT(frames, 600);
        const CPlayer& p = *GameWorld::player;
        EXPECT_EQ(p.goal, 1);
        EXPECT_EQ(p.bossKO, 0);
        EXPECT_EQ(p.dead, 0);
        // dying 2 marks a met Sorvin; the picture tests below set this state by hand.
        EXPECT_EQ(s.dying, 2);
        EXPECT_EQ(s.direction, c.direction);
        EXPECT_EQ(s.moveState, 0);
        if (c.jump != 0.0f) {
            EXPECT_EQ(s.x - before, c.jump);
        }
        // The meeting stops sound effects exactly once, with 0 as the recorded value.
        EXPECT_EQ(scene.Calls("StopSe"), (std::vector<stagetest::RecordingServices::Call>{{"StopSe", 0.0f}}));
        EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    }
}

TEST_F(SorvinTest, OnIstrelsMapsReachingSorvinKnocksTheBossOut) {
    // Nelet (code 11) starts at column 2 walking right, and an object of code 60 is placed at
    // column 14, row 2.
    const MapBuilder map = Floor().Cell(Layer::Object, 2, 9, 11).Cell(Layer::Object, 14, 2, 60);
    stagetest::WriteTextFile("data/bossmap/knife.dat", "");
    CEnemyBASE& s = Play(map, 41, 8);
    stagetest::StageStepper stepper;
    // On this map, reaching Sorvin sets bossKO instead of goal and asks for the boss score once.
    stepper.RunUntil([] { return GameWorld::player->bossKO != 0; }, 600);
    EXPECT_EQ(GameWorld::player->bossKO, 1);
    EXPECT_EQ(GameWorld::player->goal, 0);
    EXPECT_EQ(s.dying, 2);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
}

TEST_F(SorvinTest, HisPictureFollowsHisStateAndWalkCycle) {
    // Traced from the cases: walking pictures take column 80 times table[frame], so frame 2 gives
    // 160. Falling and post-needle pictures take 80 when the table value is odd and 0 when it is
    // even (frame 4 gives 80, frame 2 gives 0). Rows are 80 facing or walking left, 160 facing or
    // walking right, 240 falling, and 480 after a needle.
    const struct {
        const char* name;
        int code;
        int moveState;
        int dying;
        int frame;  // index into his cell table {0, 1, 2, 0, 1, 2}
        StageRect src;
        float shift;  // leftward shift of the 80-pixel picture
    } cases[] = {
        {"standing, facing right", 41, 0, 0, 0, {240, 160, 80, 80}, 0},
        {"standing, facing left", 44, 0, 0, 0, {240, 80, 80, 80}, 0},
        {"walking left, first cell", 42, 0, 0, 0, {0, 80, 80, 80}, 0},
        {"walking left, third cell", 42, 0, 0, 2, {160, 80, 80, 80}, 0},
        {"walking right, second cell", 43, 0, 0, 1, {80, 160, 80, 80}, 22},
        {"falling, even cell", 43, 2, 0, 3, {0, 240, 80, 80}, 0},
        {"falling, odd cell", 42, 2, 0, 4, {80, 240, 80, 80}, 0},
        {"after a needle, odd cell", 43, 0, 1, 1, {80, 480, 80, 80}, 0},
        {"after a needle, even cell", 43, 0, 1, 2, {0, 480, 80, 80}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Column 5 puts him at (200, 360), so with the camera at (20, 40) the picture lands at
        // (180 - shift, 320).
        CEnemyBASE& s = Play(MapBuilder(), c.code, 5);
        s.moveState = c.moveState;
        s.dying = c.dying;
        s.frame = c.frame;
        View.CameraX = 20.0f;
        View.CameraY = 40.0f;
        View.StageRunning = false;  // hold the walk cycle
        stagetest::RecordingCanvas canvas;
        s.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        const auto& q = canvas.quads[0];
        EXPECT_EQ(q.sheet, StageSheet::Partner);
        EXPECT_EQ(q.src.x, c.src.x);
        EXPECT_EQ(q.src.y, c.src.y);
        EXPECT_EQ(q.src.w, 80.0f);
        EXPECT_EQ(q.dst.x, 200.0f - 20.0f - c.shift);
        EXPECT_EQ(q.dst.y, 360.0f - 40.0f);
        EXPECT_EQ(q.dst.w, 80.0f);
        EXPECT_EQ(q.dst.h, 80.0f);
    }
}

TEST_F(SorvinTest, HisWalkCycleStepsEverySevenDrawsWhileHeMovesByHimself) {
    CEnemyBASE& s = Play(MapBuilder(), 42, 5);
    stagetest::RecordingCanvas canvas;
    // The 49 draws make seven groups of seven while he walks left by himself.
    for (int i = 0; i < 49; ++i) s.Draw();
    std::vector<float> columns;
    // Sampling quads 0, 7, ..., 42 gives one column per step. The six-entry table makes the
    // columns repeat after three steps.
    for (std::size_t i = 0; i < canvas.quads.size(); i += 7) columns.push_back(canvas.quads[i].src.x);
    EXPECT_EQ(columns, (std::vector<float>{0, 80, 160, 0, 80, 160, 0})) << "six steps, then round again";
    // With moved 0, all 20 pictures keep the first one's column, because the cycle only advances
    // while he moves by himself.
    s.moved = 0;  // an elevator carries him
    canvas.quads.clear();
    for (int i = 0; i < 20; ++i) s.Draw();
    for (const auto& q : canvas.quads) EXPECT_EQ(q.src.x, canvas.quads[0].src.x);
}

// Once met, with dying 2, his picture and the mark follow the player's counter rather than his own
// frame.
TEST_F(SorvinTest, AfterTheMeetingHisPictureAndTheRisingMarkFollowNeletsCounter) {
    const struct {
        const char* name;
        int code;
        int counter;
        StageRect src;
        float shift;
        bool mark;
        float markX, markY;  // relative to his screen position
    } cases[] = {
        {"facing left, greeting", 44, 10, {240, 80, 80, 80}, 0, false, 0, 0},
        {"facing left, second picture", 44, 30, {320, 80, 80, 80}, 0, false, 0, 0},
        {"facing left, third picture and the mark", 44, 50, {400, 80, 80, 80}, 0, true, 5, 30},
        {"facing right, the mark rising", 41, 100, {400, 160, 80, 80}, 0, true, 45, -20},
        {"facing right, the mark at rest", 41, 200, {400, 160, 80, 80}, 0, true, 45, -40},
        {"walking right", 43, 0, {0, 400, 80, 80}, 22, false, 0, 0},
        {"walking right, the mark", 43, 60, {160, 400, 80, 80}, 22, true, 23, 20},
        {"walking left", 42, 40, {80, 320, 80, 80}, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEnemyBASE& s = Play(MapBuilder(), c.code, 5);
        s.dying = 2;
        GameWorld::player->counter = c.counter;
        View.StageRunning = false;
        stagetest::RecordingCanvas canvas;
        s.Draw();
        // The mark is a second quad. In these cases it appears from counter 50 when standing and
        // at 60 when walking right, but not at 40 walking left.
        ASSERT_EQ(canvas.quads.size(), c.mark ? 2u : 1u);
        EXPECT_EQ(canvas.quads[0].src.x, c.src.x);
        EXPECT_EQ(canvas.quads[0].src.y, c.src.y);
        // Walking right shifts the picture 22 pixels left, as in the earlier picture cases.
        EXPECT_EQ(canvas.quads[0].dst.x, 200.0f - c.shift);
        EXPECT_EQ(canvas.quads[0].dst.y, 360.0f);
        if (!c.mark) continue;
        const auto& mark = canvas.quads[1];
        EXPECT_EQ(mark.src.x, 320.0f);
        EXPECT_EQ(mark.src.y, 0.0f);
        EXPECT_EQ(mark.src.w, 20.0f);
        // Facing right, the mark sits 45 pixels to his right and climbs from 20 above him at
        // counter 100 to 40 above at 200.
        EXPECT_EQ(mark.dst.x, 200.0f + c.markX);
        EXPECT_EQ(mark.dst.y, 360.0f + c.markY);
        EXPECT_EQ(mark.dst.w, 20.0f);
    }
}

// Nelet meets Sorvin where her box (30 to 40 pixels below her top, her top 20 pixels while
// small; 10 to 30 across) touches his contact line, 30 to 50 below his top: 8 pixels in from
// his left edge while he faces or walks left, 55 while he stands facing right, 40 while he walks
// right; a falling Sorvin is a box.
TEST_F(SorvinTest, SheMeetsHimOnlyWhereHerBoxTouchesHisContactLine) {
    // Traced with his corner at (400, 300). Facing right, his line is at x 455, so her box (x + 10
    // to x + 30) touches it for x from 425 to 445. His line spans y 330 to 350 and her box y + 30
    // to y + 40, so y from 290 to 320 meets; touching edges count.
    struct Case {
        const char* name;
        int direction;
        bool falling;
        bool small;
        float x, y;  // hers; his corner is at (400, 300)
        bool meets;
    };
    // A small Nelet's box spans y to y + 20, so she meets from y 310 to 350. A falling Sorvin's
    // box starts at x 416, which her right edge x + 30 reaches from x 386.
    const Case cases[] = {
        {"facing right: her right edge on his line at 455", 5, false, false, 425.0f, 300.0f, true},
        {"facing right: one pixel short", 5, false, false, 424.0f, 300.0f, false},
        {"facing right: her left edge on his line", 5, false, false, 445.0f, 300.0f, true},
        {"facing right: her left edge past it", 5, false, false, 446.0f, 300.0f, false},
        {"facing left: his line at 408", 8, false, false, 378.0f, 300.0f, true},
        {"facing left: one pixel short", 8, false, false, 377.0f, 300.0f, false},
        {"walking left: his line at 408", 4, false, false, 378.0f, 300.0f, true},
        {"walking right: his line at 440", 6, false, false, 410.0f, 300.0f, true},
        {"walking right: one pixel short", 6, false, false, 409.0f, 300.0f, false},
        {"her box's top on the line's foot", 5, false, false, 425.0f, 320.0f, true},
        {"her box's top below it", 5, false, false, 425.0f, 321.0f, false},
        {"her box's bottom on the line's top", 5, false, false, 425.0f, 290.0f, true},
        {"her box's bottom above it", 5, false, false, 425.0f, 289.0f, false},
        {"small: her top on the line's foot", 5, false, true, 425.0f, 350.0f, true},
        {"small: her top below it", 5, false, true, 425.0f, 351.0f, false},
        {"small: her box's bottom on the line's top", 5, false, true, 425.0f, 310.0f, true},
        {"small: her box's bottom above it", 5, false, true, 425.0f, 309.0f, false},
        {"falling: his box from 416", 5, true, false, 386.0f, 300.0f, true},
        {"falling: one pixel short", 5, true, false, 385.0f, 300.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world and a new player, so goal or dying from the last
        // case cannot carry over.
        GameWorld::ClearBodies();
        GameWorld::player = std::make_unique<CPlayer>();
        CPlayer& p = *GameWorld::player;
        if (c.small) p.SetSmall(true);
        p.x = p.nextX = c.x;
        p.y = p.nextY = c.y;
        // A probe enemy of kind Sorvin, 40 by 78 at (400, 300), lets direction and moveState be
        // set directly without a map.
        ProbeEnemy& s = GameWorld::Add(std::make_unique<ProbeEnemy>(K::Sorvin, 400.0f, 300.0f, 40, 78));
        s.direction = c.direction;
        s.moveState = c.falling ? 2 : 0;
        HitResult::HitPlayerEnemy(s);
        EXPECT_EQ(p.goal, c.meets ? 1 : 0);
        EXPECT_EQ(s.dying, c.meets ? 2 : 0);
    }
}

// When they meet, a Sorvin that an elevator carries or that moves up or down is set to her
// height, unless she is small.
TEST_F(SorvinTest, WhenTheyMeetACarriedOrMovingSorvinTakesHerHeight) {
    // Traced: she is at y 310 and he is at 300. When moved is 0 or vy is non-zero, his y and nextY
    // become 310; walking on the ground, or met by a small Nelet, he stays at 300.
    struct Case {
        const char* name;
        bool small;
        int moved;
        float vy;
        float y;  // his, after the meeting
    };
    const Case cases[] = {
        {"walking on the ground", false, 1, 0.0f, 300.0f},
        {"on an elevator", false, 0, 0.0f, 310.0f},
        {"moving down", false, 1, 2.0f, 310.0f},
        {"on an elevator, met by a small Nelet", true, 0, 0.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld::ClearBodies();
        GameWorld::player = std::make_unique<CPlayer>();
        CPlayer& p = *GameWorld::player;
        if (c.small) p.SetSmall(true);
        p.x = p.nextX = 425.0f;
        p.y = p.nextY = 310.0f;
        ProbeEnemy& s = GameWorld::Add(std::make_unique<ProbeEnemy>(K::Sorvin, 400.0f, 300.0f, 40, 78));
        // Walking right puts his contact line at x 440, inside her box from 435 to 455. Her box's
        // y 340 to 350 lies within his 330 to 350.
        s.direction = 6;
        s.moved = c.moved;
        s.vy = c.vy;
        HitResult::HitPlayerEnemy(s);
        ASSERT_EQ(p.goal, 1);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.nextY, c.y);
    }
}

// Walking right, he turns only once his box would reach 6 pixels past the map's right edge.
TEST_F(SorvinTest, HeWalksToSixPixelsPastTheRightEdgeBeforeTurning) {
    // Code 43 starts at column 13 (x 520), walking right.
    CEnemyBASE& s = Play(Floor(), 43, 13);
    float turnedAt = 0.0f;
    // turnedAt is read before each step, so when the loop ends it holds his x from the frame in
    // which his direction changed.
    for (int i = 0; i < 400 && s.direction == 6; ++i) {
        turnedAt = s.x;
        StepBodies();
    }
    ASSERT_EQ(s.direction, 4);
    EXPECT_EQ(turnedAt, 605.5f) << "his next step (606) would put his box's right edge at 640 + 6";
    // He does not move on the turning frame, so x stays 605.5 and his 40-pixel box ends at 645.5.
    EXPECT_EQ(s.x, 605.5f);
}

}  // namespace
