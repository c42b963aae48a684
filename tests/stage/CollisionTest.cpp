// The hit tests on hand-placed bodies: boxes, reports and the effects on Nelet and the objects.

#include "source/stage/Collision.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "source/stage/ChangingBlocks.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using stagetest::RecordingServices;
namespace K = ObjectKind;

using stagetest::ProbeEnemy;
using stagetest::ProbeObject;

// Each test gets StageTest's setup, then a new player and a cleared hit report. The report lives
// in static HitResult fields, so without the reset one test's collision results could be read in
// the next.
class Collision : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        GameWorld::player = std::make_unique<CPlayer>();
        HitResult::Clear();
    }

    // Places Nelet (current and proposed position) walking right.
    CPlayer& Nelet(float x, float y, float vx = 1.5f) {
        CPlayer& p = *GameWorld::player;
        // Current and proposed positions start equal, so a hit test sees no motion. Tests that
        // need her to move change nextX or nextY afterwards, as the goal test does.
        p.x = p.nextX = x;
        p.y = p.nextY = y;
        p.vx = vx;
        // A speed of zero counts as facing right (6); only a negative speed faces left (4).
        p.direction = vx < 0.0f ? 4 : 6;
        return p;
    }

    // Adds a probe body to the world and returns the reference GameWorld keeps. Later tests use
    // the variant as per-kind data: the key's colour slot, the door's required key, the spring's
    // recovery timer.
    ProbeObject& Object(int kind, float x, float y, int w = 40, int h = 40, int variant = 0) {
        return GameWorld::Add(std::make_unique<ProbeObject>(kind, x, y, w, h, variant));
    }

    // Enemies default to 40 by 38. Sorvin is given 78 tall where his height matters.
    ProbeEnemy& Enemy(int kind, float x, float y, int w = 40, int h = 38) {
        return GameWorld::Add(std::make_unique<ProbeEnemy>(kind, x, y, w, h));
    }

    // Collects the first argument of every recorded PlaySe call in call order, so the sounds
    // played can be compared as one list of ids.
    std::vector<float> Sounds() const {
        std::vector<float> ids;
        for (const auto& call : scene.Calls("PlaySe")) ids.push_back(call.a);
        return ids;
    }
};

// Rectangles are given as left, top, right, bottom. Overlap includes all four edges: boxes that
// share an edge or only a corner overlap, and a one-pixel gap does not. A zero-width line still
// counts.
TEST(HitRect, OverlapIncludesEveryEdge) {
    struct Case {
        const char* name;
        HitRect b;
        bool overlaps;
    };
    const HitRect a{10, 10, 20, 20};
    const Case cases[] = {
        {"inside", {12, 12, 18, 18}, true},
        {"shared right edge", {20, 12, 30, 18}, true},
        {"shared bottom edge", {12, 20, 18, 30}, true},
        {"shared left edge", {0, 12, 10, 18}, true},
        {"shared top edge", {12, 0, 18, 10}, true},
        {"corner only", {20, 20, 30, 30}, true},
        {"one-pixel gap right", {21, 10, 30, 20}, false},
        {"one-pixel gap below", {10, 21, 20, 30}, false},
        {"one-pixel gap left", {0, 10, 9, 20}, false},
        {"one-pixel gap above", {10, 0, 20, 9}, false},
        {"a vertical line through it", {15, 0, 15, 40}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitResult::RectOverlap(a, c.b), c.overlaps) << c.name;
        // Each case is run both ways round, so the test also requires RectOverlap to be symmetric.
        EXPECT_EQ(HitResult::RectOverlap(c.b, a), c.overlaps) << c.name << " (swapped)";
    }
}

// HitCoord truncates toward zero, so -0.5 gives 0 and -1.5 gives -1. Values beyond int's range
// clamp to its limits, and NaN becomes 0.
TEST(HitRect, CoordinatesTruncateTowardZeroAndSaturate) {
    EXPECT_EQ(HitCoord(41.9f), 41);
    EXPECT_EQ(HitCoord(-0.5f), 0);
    EXPECT_EQ(HitCoord(-1.5f), -1);
    EXPECT_EQ(HitCoord(3.0e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(HitCoord(-3.0e9f), std::numeric_limits<int>::min());
    EXPECT_EQ(HitCoord(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(Collision, AKeyIsTakenOnlyByItsCentre) {
    // Her body box spans nx + 1.5 to nx + 38.5; the key's centre is ox + 15 to ox + 25.
    ProbeObject& key = Object(K::Key, 200.0f, 360.0f, 40, 40, 1);
    // Here nx is 171.5, so her right edge is 210: inside the key's box at 200 to 240, but short of
    // the centre band at 215.
    Nelet(200.0f - 38.5f + 10.0f, 340.0f);  // right edge at ox + 10: the key's box, not its centre
    // A touch on the box alone leaves the key live (state 1) and does not count it.
    HitResult::TouchPlayerObject(key);
    EXPECT_EQ(key.state, 1);
    EXPECT_EQ(GameWorld::player->keys[1], 0);

    // Here nx is 176.5, so her right edge is 215, exactly the centre's left edge. The inclusive
    // edge test takes the key: state goes to 0, keys[1] (the variant's slot) to 1, and KeyTaken
    // plays once.
    Nelet(200.0f - 38.5f + 15.0f, 340.0f);  // right edge on the centre's left edge
    HitResult::TouchPlayerObject(key);
    EXPECT_EQ(key.state, 0);
    EXPECT_EQ(GameWorld::player->keys[1], 1);
    EXPECT_EQ(Sounds(), std::vector<float>{SoundId::KeyTaken});
}

TEST_F(Collision, AKeyOfUnknownColourVanishesUncounted) {
    // Colour 7 has no slot among the three. The key still vanishes, but no count changes and no
    // sound plays. Her right edge at 228.5 lies inside the centre band.
    ProbeObject& key = Object(K::Key, 200.0f, 360.0f, 40, 40, 7);
    Nelet(190.0f, 340.0f);
    HitResult::TouchPlayerObject(key);
    EXPECT_EQ(key.state, 0);
    EXPECT_EQ(GameWorld::player->keys, (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(Collision, ALockedDoorIsAWallFromEitherSideAndGroundFromAbove) {
    struct Case {
        const char* name;
        float x, y, vx;
        int side, landed;
    };
    // The door spans 200 to 280 and 360 to 440.
    const Case cases[] = {
        {"walking right into it", 200.0f - 38.5f, 362.0f, 1.5f, 6, 2},
        {"walking left into it", 280.0f - 1.5f, 362.0f, -1.5f, 4, 2},
        {"standing still against it", 280.0f - 1.5f, 362.0f, 0.0f, 4, 2},
        {"standing on it", 220.0f, 360.0f - 80.0f, 1.5f, 0, 2},
    };
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        ProbeObject& door = Object(K::Door, 200.0f, 360.0f, 80, 80, 2);
        Nelet(c.x, c.y, c.vx);
        HitResult::TouchPlayerObject(door);
        EXPECT_EQ(HitResult::side, c.side) << c.name;
        EXPECT_EQ(HitResult::landed, c.landed) << c.name;
        // She holds no key, so in every case the variant-2 door stays locked (state 1).
        EXPECT_EQ(door.state, 1) << c.name;
    }
}

// With two keys in slot 2 and a variant-2 door, the first touch opens it (state 0). It uses up one
// key, reports neither wall nor ground, and plays DoorOpened once.
TEST_F(Collision, AKeyOpensTheDoorOnTheFirstContactAndIsUsedUp) {
    ProbeObject& door = Object(K::Door, 200.0f, 360.0f, 80, 80, 2);
    CPlayer& p = Nelet(200.0f - 38.5f, 362.0f);
    p.keys = {0, 0, 2};
    HitResult::TouchPlayerObject(door);
    EXPECT_EQ(door.state, 0);
    EXPECT_EQ(HitResult::side, 0);
    EXPECT_EQ(HitResult::landed, 0);
    EXPECT_EQ(p.keys, (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(Sounds(), std::vector<float>{SoundId::DoorOpened});
}

TEST_F(Collision, TheGoalLineMeetsHerOnlyWhenHerBodySpansIt) {
    ProbeObject& goal = Object(K::Goal, 400.0f, 360.0f, 80, 80);
    // Here nx is 400.5, so her right edge is 439, one short of the line at 440.
    CPlayer& p = Nelet(440.0f - 38.5f - 1.0f, 362.0f);  // right edge one pixel short of ox + 40
    HitResult::TouchPlayerObject(goal);
    EXPECT_EQ(p.goal, 0);
    EXPECT_EQ(HitResult::side, 0) << "the goal is no wall for her";

    // The proposed position is what gets tested. Moving only nextX by one pixel puts her right
    // edge on the line.
    p.nextX += 1.0f;
    p.counter = 7;
    HitResult::TouchPlayerObject(goal);
    // Reaching the goal sets goal to 1, leaves bossKO at 0 and clears counter. It also stops sound
    // once with argument 0 and plays Clear.
    EXPECT_EQ(p.goal, 1);
    EXPECT_EQ(p.bossKO, 0);
    EXPECT_EQ(p.counter, 0);
    EXPECT_EQ(scene.Calls("StopSe"), (std::vector<RecordingServices::Call>{{"StopSe", 0}}));
    EXPECT_EQ(Sounds(), std::vector<float>{SoundId::Clear});
}

TEST_F(Collision, OnAMapOfBossIstrelTheGoalBeatsTheBoss) {
    // For either Istrel kind in the boss flags, touching the goal sets bossKO instead of goal and
    // asks the scene for ComputeBossScore once.
    for (const int istrel : {K::Istrel, K::IstrelVariant}) {
        scene.bossFlags = {istrel};
        // The calls and the player are reset each round, so the expected count of one holds per
        // kind.
        scene.calls.clear();
        GameWorld::player = std::make_unique<CPlayer>();
        ProbeObject& goal = Object(K::Goal, 400.0f, 360.0f, 80, 80);
        CPlayer& p = Nelet(410.0f, 362.0f);
        HitResult::TouchPlayerObject(goal);
        EXPECT_EQ(p.goal, 0);
        EXPECT_EQ(p.bossKO, 1);
        EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    }
}

// In every case she is reported as landed (2). The block gets Press only when she is not small and
// her moveState is not 3.
TEST_F(Collision, ACrumblingBlockStartsOnlyUnderATallWalkingNelet) {
    struct Case {
        const char* name;
        bool small;
        int moveState;
        bool starts;
    };
    const Case cases[] = {
        {"tall, walking", false, 0, true},
        {"small", true, 0, false},
        {"pausing at the ledge", false, 3, false},
    };
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        GameWorld::player = std::make_unique<CPlayer>();
        ProbeObject& block = Object(K::CrumblingBlockS, 200.0f, 440.0f);
        CPlayer& p = Nelet(200.0f, 440.0f - 80.0f);
        if (c.small) p.SetSmall(true);
        p.moveState = c.moveState;
        HitResult::TouchPlayerObject(block);
        EXPECT_EQ(HitResult::landed, 2) << c.name;
        EXPECT_EQ(block.signals, c.starts ? std::vector<int>{SignalCode::Press} : std::vector<int>{}) << c.name;
    }
}

TEST_F(Collision, ASpringLaunchesOnlyWhenHerCentreStripCrossesItsCentreLine) {
    struct Case {
        float offset;  // her x minus the spring's
        bool launches;
    };
    // Her strip is trunc(nx + 18.5) to trunc(nx + 21.5) against the line ox + 20.
    const Case cases[] = {{-2.0f, false}, {-1.5f, true}, {0.0f, true}, {2.0f, true}, {3.0f, false}};
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        GameWorld::player = std::make_unique<CPlayer>();
        scene.calls.clear();
        ProbeObject& spring = Object(K::Spring, 200.0f, 440.0f);
        CPlayer& p = Nelet(200.0f + c.offset, 440.0f - 80.0f);
        HitResult::TouchPlayerObject(spring);
        EXPECT_EQ(HitResult::landed, 2) << c.offset;
        if (c.launches) {
            // A launch sends Press then SpringReleased. It sets spring to 1 and moveState to 4,
            // plays SpringLaunch, and snaps both x and nextX to the spring's x.
            EXPECT_EQ(spring.signals, (std::vector<int>{SignalCode::Press, SignalCode::SpringReleased})) << c.offset;
            EXPECT_EQ(p.spring, 1) << c.offset;
            EXPECT_EQ(p.moveState, 4) << c.offset;
            EXPECT_EQ(p.x, 200.0f) << c.offset;
            EXPECT_EQ(p.nextX, 200.0f) << c.offset;
            EXPECT_EQ(Sounds(), std::vector<float>{SoundId::SpringLaunch}) << c.offset;
        } else {
            EXPECT_TRUE(spring.signals.empty()) << c.offset;
            EXPECT_EQ(p.spring, 0) << c.offset;
        }
    }
}

TEST_F(Collision, ASpringDoesNotLaunchDuringTheLedgePauseAndRefusesWhileRecovering) {
    ProbeObject& spring = Object(K::Spring, 200.0f, 440.0f);
    CPlayer& p = Nelet(200.0f, 360.0f);
    // moveState 3 (the ledge pause) gives no signal and no launch, even on the centre line.
    p.moveState = 3;
    HitResult::TouchPlayerObject(spring);
    EXPECT_TRUE(spring.signals.empty());
    EXPECT_EQ(p.spring, 0);

    GameWorld::ClearBodies();
    // A nonzero timer makes the spring send SpringRefusedNelet then SpringReleased, with no
    // launch. The same player is reused with moveState put back to 0.
    ProbeObject& recovering = Object(K::Spring, 200.0f, 440.0f, 40, 40, /*timer*/ 5);
    p.moveState = 0;
    HitResult::TouchPlayerObject(recovering);
    EXPECT_EQ(recovering.signals, (std::vector<int>{SignalCode::SpringRefusedNelet, SignalCode::SpringReleased}));
    EXPECT_EQ(p.spring, 0);
}

TEST_F(Collision, SwitchesFlipFromAboveAndArePressedByHerCentre) {
    struct Case {
        const char* name;
        float offset;
        int moveState;
        float vy;
        std::vector<int> signals;
    };
    // Landing (moveState 2, falling) flips the switch even 15 pixels off its centre. Walking
    // presses it only at the centre. Standing on the edge or pausing sends nothing. Every case
    // reports landed 2.
    const Case cases[] = {
        {"landing on it", 15.0f, 2, 2.0f, {SignalCode::PressFromAbove}},
        {"walking onto its centre", 0.0f, 0, 0.0f, {SignalCode::Press}},
        {"standing on its edge", 15.0f, 0, 0.0f, {}},
        {"pausing on its centre", 0.0f, 3, 0.0f, {}},
    };
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        GameWorld::player = std::make_unique<CPlayer>();
        ProbeObject& sw = Object(K::Switch, 200.0f, 440.0f);
        CPlayer& p = Nelet(200.0f + c.offset, 360.0f);
        p.moveState = c.moveState;
        p.vy = c.vy;
        HitResult::TouchPlayerObject(sw);
        EXPECT_EQ(sw.signals, c.signals) << c.name;
        EXPECT_EQ(HitResult::landed, 2) << c.name;
    }
}

TEST_F(Collision, NeedlesAndLavaKillFromTheSideAndFromAbove) {
    for (const int kind : {K::Needle, K::SorvinNeedle, K::Lava}) {
        // Beside it, then with her feet just over its points.
        for (const float y : {342.0f, 285.5f}) {
            // Player, bodies and calls are reset every round, so each kind and height must kill on
            // its own and play exactly one Death sound.
            GameWorld::player = std::make_unique<CPlayer>();
            GameWorld::ClearBodies();
            scene.calls.clear();
            ProbeObject& hazard = Object(kind, 200.0f, 360.0f, 40, 40, 8);
            CPlayer& p = Nelet(200.0f, y);
            HitResult::TouchPlayerObject(hazard);
            EXPECT_EQ(p.dead, 1) << kind << " at " << y;
            EXPECT_EQ(p.control, 1);
            EXPECT_EQ(Sounds(), std::vector<float>{SoundId::Death}) << kind << " at " << y;
        }
    }
}

TEST_F(Collision, TheElevatorLiftsHerOncePerContactAndKeepsItsLandedReport) {
    CBase_Object& elevator = Object(K::Elevator, 200.0f, 440.0f);
    // The elevator's top is 440 and her y is 361. One touch lifts her a pixel to 360 in both y and
    // nextY, clears moved, and keeps landed at 2.
    CPlayer& p = Nelet(200.0f, 361.0f);
    HitResult::TouchPlayerObject(elevator);
    EXPECT_EQ(HitResult::landed, 2) << "the embedded check it runs leaves the report alone";
    EXPECT_EQ(p.y, 360.0f);
    EXPECT_EQ(p.nextY, 360.0f);
    EXPECT_EQ(p.moved, 0);
    EXPECT_EQ(p.dead, 0);

    // Until her next update sets `moved` again, a second contact does not lift her.
    HitResult::TouchPlayerObject(elevator);
    // moved is still 0 after the first lift, so this second contact leaves y unchanged.
    EXPECT_EQ(p.y, 360.0f);

    // Rising with the elevator, one pixel a frame.
    for (int frame = 1; frame <= 5; ++frame) {
        elevator.y -= 1.0f;
        // moved is set back each frame to stand in for her update. CatchPlayerByElevator then
        // carries her up one pixel with the elevator.
        p.moved = 1;
        HitResult::CatchPlayerByElevator(elevator);
        EXPECT_EQ(p.y, 360.0f - float(frame));
    }
    // Six PlaySe calls in all: one from the touch and one per carried frame, the first being
    // Elevator.
    EXPECT_EQ(scene.Calls("PlaySe").size(), 6u);
    EXPECT_EQ(Sounds().front(), SoundId::Elevator);
}

TEST_F(Collision, AnEmbeddedNeletDiesInsideABlockButNotInsideItems) {
    struct Case {
        int kind;
        bool dies;
    };
    // Only the block and a locked door kill her when she is inside them. Items and the elevator do
    // not, and no case makes any scene call.
    const Case cases[] = {{K::NormalBlockS, true}, {K::Key, false},      {K::Star, false},
                          {K::Goal, false},        {K::Elevator, false}, {K::Door, true}};
    for (const Case& c : cases) {
        GameWorld::player = std::make_unique<CPlayer>();
        GameWorld::ClearBodies();
        scene.calls.clear();
        Object(c.kind, 200.0f, 300.0f, 40, 80);  // spans 300 to 380: her head at 320 to 341 is inside
        CPlayer& p = Nelet(200.0f, 320.0f);
        HitResult::CheckPlayerEmbedded();
        EXPECT_EQ(p.dead, c.dies ? 1 : 0) << c.kind;
        EXPECT_TRUE(scene.calls.empty()) << "no sound for " << c.kind;
    }
}

TEST_F(Collision, AnEmbeddedNeletOpensADoorSheHasTheKeyFor) {
    // The door is added before the block, so the scan reaches it first. With keys[0] set, the
    // variant-0 door opens and she lives, although the block encloses her too.
    ProbeObject& door = Object(K::Door, 200.0f, 300.0f, 80, 80, 0);
    Object(K::NormalBlockS, 200.0f, 300.0f, 40, 80);
    CPlayer& p = Nelet(200.0f, 320.0f);
    p.keys[0] = 1;
    HitResult::CheckPlayerEmbedded();
    EXPECT_EQ(door.state, 0);
    EXPECT_EQ(p.dead, 0) << "the scan ends with the opened door";
}

TEST_F(Collision, EnemiesAreBlockedByTheGoalAndOnlySorvinDiesOnTheSecondNeedleKind) {
    ProbeObject& goal = Object(K::Goal, 200.0f, 360.0f, 80, 80);
    // The walker spans 170 to 210 and overlaps the goal's left edge at 200. The goal acts as a
    // wall with side 4.
    ProbeEnemy& walker = Enemy(K::Walker, 170.0f, 400.0f);
    HitResult::CollideEnemyObject(walker, goal);
    EXPECT_EQ(HitResult::side, 4);

    struct Case {
        int needle;
        int enemy;
        bool dies;
    };
    const Case cases[] = {{K::SorvinNeedle, K::Sorvin, true},
                          {K::Needle, K::Sorvin, false},
                          {K::SorvinNeedle, K::Walker, false}};
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        ProbeObject& needle = Object(c.needle, 200.0f, 440.0f, 40, 40, 8);
        // The enemy is 78 tall at y 367, so its bottom is 445, five pixels into the needle's top.
        ProbeEnemy& e = Enemy(c.enemy, 200.0f, 440.0f - 78.0f + 5.0f, 40, 78);
        HitResult::CollideEnemyObject(e, needle);
        EXPECT_EQ(e.dying, c.dies ? 1 : 0) << c.needle << " " << c.enemy;
        if (!c.dies) {
            // For the two pairs that do not kill, the needle still reports landed 2.
            EXPECT_EQ(HitResult::landed, 2) << "a needle is ground to it";
        }
    }
}

TEST_F(Collision, AnEnemyInsideABlockIsSwitchedOffWhateverItemsComeBeforeIt) {
    // A live key earlier in the list does not end the enemy scan. The block that encloses the
    // walker still sets active to 0.
    Object(K::Key, 0.0f, 0.0f);  // a live key earlier in the list
    Object(K::NormalBlockS, 200.0f, 300.0f, 40, 80);
    ProbeEnemy& e = Enemy(K::Walker, 200.0f, 320.0f);
    HitResult::CheckEnemyEmbedded(e);
    EXPECT_EQ(e.active, 0);
}

TEST_F(Collision, TheExtendingBlockCarriesAndPushesHer) {
    struct Case {
        const char* name;
        float herBottomOverTop;  // her y + height minus the block's top
        bool growing;
        float dy;
    };
    // The block's top is 400. A growing block lifts her one pixel when she stands one above it. A
    // sinking block is followed down one. Growing two into her pushes her up three. At four above
    // she is not moved.
    const Case cases[] = {
        {"standing on a growing block is lifted", -1.0f, true, -1.0f},
        {"sinking under her is followed", -1.0f, false, 1.0f},
        {"a block grown into her pushes her out", 2.0f, true, -3.0f},
        {"far above is left alone", -4.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        GameWorld::ClearBodies();
        GameWorld::player = std::make_unique<CPlayer>();
        auto& block = GameWorld::Add(std::make_unique<CNobiruBlock>());
        // Init runs first, then wait, y, height and growing are set outright. This fixes the
        // block's state for each case whatever Init chose.
        block.Init(0, 200.0, 400.0);
        block.wait = 0;
        block.y = 400.0f;
        block.height = 40;
        block.growing = c.growing ? 1 : 0;
        CPlayer& p = Nelet(200.0f, 400.0f - 78.0f + c.herBottomOverTop);
        // She is given a falling speed, yet the block still moves her as listed. She never dies.
        p.vy = 2.0f;
        const float before = p.y;
        HitResult::NobiruBlockMovePlayer(block);
        EXPECT_EQ(p.y - before, c.dy) << c.name;
        EXPECT_EQ(p.dead, 0) << c.name;
    }
}

TEST_F(Collision, TheExtendingBlockMovesEnemiesButNotKnivesOrCharms) {
    auto& block = GameWorld::Add(std::make_unique<CNobiruBlock>());
    block.Init(0, 200.0, 400.0);
    block.wait = 0;
    block.y = 400.0f;
    block.height = 40;
    // Both bodies' bottoms sit one pixel above the block's top. The walker is raised one more
    // pixel; the knife is not moved.
    ProbeEnemy& walker = Enemy(K::Walker, 200.0f, 400.0f - 38.0f - 1.0f);
    ProbeEnemy& knife = Enemy(K::Knife, 200.0f, 400.0f - 38.0f - 1.0f);
    HitResult::NobiruBlockMoveEnemies(block);
    EXPECT_EQ(walker.y, 400.0f - 38.0f - 2.0f);
    EXPECT_EQ(knife.y, 400.0f - 38.0f - 1.0f);
}

TEST_F(Collision, MeetingSorvinReachesTheGoalAndHeTurnsToHer) {
    ProbeEnemy& sorvin = Enemy(K::Sorvin, 230.0f, 360.0f, 40, 78);
    // Sorvin faces 4. Nelet stands 30 to the left of his contact line at 238.
    sorvin.direction = 4;  // his contact line at ex + 8
    CPlayer& p = Nelet(230.0f + 8.0f - 30.0f, 360.0f);
    p.counter = 5;
    HitResult::HitPlayerEnemy(sorvin);
    // Meeting him works like the goal: goal is set, counter cleared, one StopSe and one Clear. It
    // also sets his dying to 2.
    EXPECT_EQ(p.goal, 1);
    EXPECT_EQ(p.counter, 0);
    EXPECT_EQ(sorvin.dying, 2);
    EXPECT_EQ(scene.Calls("StopSe").size(), 1u);
    EXPECT_EQ(Sounds(), std::vector<float>{SoundId::Clear});
}

TEST_F(Collision, EveryReportingTestStartsFromAClearRecord) {
    // Both bodies lie far from Nelet at the origin, so none of the four calls finds contact.
    ProbeObject& far = Object(K::NormalBlockS, 1000.0f, 1000.0f);
    ProbeEnemy& farEnemy = Enemy(K::Walker, 3000.0f, 3000.0f);
    Nelet(0.0f, 0.0f);
    const auto dirty = [] {
        HitResult::side = HitResult::landed = HitResult::edge = 9;
        HitResult::behind = 1;
    };
    const auto clear = [] {
        return HitResult::side == 0 && HitResult::landed == 0 && HitResult::edge == 0 && HitResult::behind == 0;
    };
    // dirty() sets all four report fields nonzero before each call. Each call must clear side,
    // landed, edge and behind itself, even with nothing to hit.
    dirty();
    HitResult::TouchPlayerObject(far);
    EXPECT_TRUE(clear());
    dirty();
    HitResult::HitPlayerEnemy(farEnemy);
    EXPECT_TRUE(clear());
    dirty();
    HitResult::HitEnemyPlayer(farEnemy);
    EXPECT_TRUE(clear());
    dirty();
    HitResult::CollideEnemyObject(farEnemy, far);
    EXPECT_TRUE(clear());
}

}  // namespace
