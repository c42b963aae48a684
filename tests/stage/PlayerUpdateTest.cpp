// Nelet's update and her hit tests against hand-placed bodies: which bodies she is tested
// against, what a contact does to her, and how the camera follows her.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/StageFixture.h"

namespace {

namespace K = ObjectKind;
using stagetest::ProbeEnemy;
using stagetest::ProbeObject;

constexpr int kMouseHold = 3;

class PlayerUpdate : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Input = StageInput{};
        HitResult::Clear();
        Fresh();
    }
    void TearDown() override {
        Input = StageInput{};
        StageTest::TearDown();
    }

    // A new Nelet at (x, y) walking right, in an empty world.
    CPlayer& Fresh(float x = 200.0f, float y = 300.0f) {
        GameWorld::ClearBodies();
        GameWorld::player = std::make_unique<CPlayer>();
        CPlayer& p = *GameWorld::player;
        p.x = p.nextX = x;
        p.y = p.nextY = y;
        p.counter = 0;
        return p;
    }

    ProbeObject& Object(int kind, float x, float y, int w = 40, int h = 40, int variant = 0) {
        return GameWorld::Add(std::make_unique<ProbeObject>(kind, x, y, w, h, variant));
    }

    ProbeEnemy& Enemy(int kind, int contact, float x, float y, int w = 40, int h = 38) {
        ProbeEnemy& e = GameWorld::Add(std::make_unique<ProbeEnemy>(kind, x, y, w, h));
        e.contactClass = contact;
        return e;
    }

    // This frame's mouse: a fresh click on the middle of her screen box.
    void FreshClickOnHer(const CPlayer& p) {
        Input.prev = StageMouse{};
        Input.now = StageMouse{};
        Input.now.x = int(p.x - View.CameraX) + 20;
        Input.now.y = int(p.y - View.CameraY) + 40;
        Input.now.click_l = true;
        Input.now.st_l = kMouseHold - 1;
    }
};

// Only bodies whose box meets the open rectangle from 70 pixels left of and above the camera to
// 750 right of and 570 below it take part: a star on her is left alone, a walker beside her is
// harmless, once its box lies just outside.
TEST_F(PlayerUpdate, OnlyBodiesInsideTheCollisionWindowMeetHer) {
    struct Case {
        const char* name;
        float cameraX, cameraY;
        bool inside;
    };
    // Both bodies span x 200 to 240 and y 360 to 400 (the star's centre 215 to 225, 375 to 385).
    const Case cases[] = {
        {"right edge 70 left of the camera", 310.0f, 0.0f, false},
        {"right edge 69.5 left of the camera", 309.5f, 0.0f, true},
        {"left edge 750 right of the camera", -550.0f, 0.0f, false},
        {"left edge 749.5 right of the camera", -549.5f, 0.0f, true},
        {"bottom edge 70 above the camera", 0.0f, 470.0f, false},
        {"bottom edge 69.5 above the camera", 0.0f, 469.5f, true},
        {"top edge 570 below the camera", 0.0f, -210.0f, false},
        {"top edge 569.5 below the camera", 0.0f, -209.5f, true},
    };
    for (const Case& c : cases) {
        for (const bool enemy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (enemy ? " (walker)" : " (star)"));
            CPlayer& p = Fresh(200.0f - 20.0f, 340.0f);
            p.counter = 5;  // she stands: nothing else changes this frame
            if (enemy)
                Enemy(K::Walker, ContactClass::Walker, 200.0f, 360.0f, 40, 40);
            else
                Object(K::Star, 200.0f, 360.0f);
            View.CameraX = c.cameraX;
            View.CameraY = c.cameraY;
            scene.calls.clear();
            p.Update();
            EXPECT_EQ(enemy ? p.dead : p.starsGot, c.inside ? 1 : 0);
        }
    }
}

TEST_F(PlayerUpdate, DroppingOntoKovviWhileAWallTurnsHerIsNoHit) {
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "against a wall" : "in the open");
        CPlayer& p = Fresh(200.0f, 300.0f);
        p.moveState = 2;
        p.vy = 2.0f;
        // Her feet (y 380 + 2 after this frame's 2-pixel drop) just reach Kovvi's box (from y 381).
        ProbeEnemy& kovvi = Enemy(K::Kovvi, ContactClass::Kovvi, 180.0f, 375.0f, 80, 80);
        kovvi.hp = 3;
        if (wall) Object(K::NormalBlockS, 238.0f, 300.0f);
        p.Update();
        EXPECT_EQ(kovvi.hp, wall ? 3 : 2);
        EXPECT_EQ(kovvi.counter, wall ? 0 : 60);
        EXPECT_EQ(SoundCount(SoundId::Stomp), wall ? 0 : 1);
        EXPECT_EQ(SoundCount(SoundId::WallTurn), wall ? 1 : 0);
        scene.calls.clear();
    }
}

// Whatever she was doing, a frame in which an elevator takes her ends it: she stands on it.
TEST_F(PlayerUpdate, AnElevatorThatTakesHerSetsHerWalking) {
    struct Case {
        const char* name;
        int moveState;
        int counter;
        float vy;
        float elevatorY;
    };
    const Case cases[] = {
        // Its top under her feet: she is caught and lands on it, in the pause after a wall turn.
        {"during the pause after a wall turn", 0, 10, 0.0f, 379.0f},
        // Her centre strip (y 321 to 379) meets its bottom at 322, her standing box (from 323
        // after her 2-pixel drop) does not: caught without landing.
        {"while falling past it", 2, 0, 2.0f, 282.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer& p = Fresh(200.0f, 300.0f);
        p.moveState = c.moveState;
        p.counter = c.counter;
        p.vy = c.vy;
        Object(K::Elevator, 200.0f, c.elevatorY);
        p.Update();
        EXPECT_EQ(p.moved, 0) << "caught";
        EXPECT_EQ(p.dead, 0);
        EXPECT_EQ(p.moveState, 0);
        EXPECT_EQ(p.counter, 0);
        EXPECT_EQ(p.vy, 0.0f);
        EXPECT_EQ(SoundCount(SoundId::Elevator), 1);
        scene.calls.clear();
    }
}

// A click on her while she pauses at a ledge looks back for ground; a switch found there is held
// down as she turns.
TEST_F(PlayerUpdate, TheLedgeProbeHoldsTheSwitchSheTurnsBackOn) {
    struct Case {
        int kind;
        std::vector<int> touches;
    };
    const Case cases[] = {{K::Switch, {SignalCode::Hold}},
                          {K::PoisonSwitch, {SignalCode::Hold}},
                          {K::NormalBlockS, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CPlayer& p = Fresh(200.0f, 300.0f);
        p.moveState = 3;
        p.counter = 30;
        ProbeObject& ground = Object(c.kind, 200.0f, 378.0f + 2.0f);
        FreshClickOnHer(p);
        p.Update();
        EXPECT_EQ(ground.touches, c.touches);
        EXPECT_EQ(p.direction, 4) << "she turned back";
        EXPECT_EQ(p.moveState, 0);
        EXPECT_EQ(SoundCount(SoundId::ClickTurn), 1);
        scene.calls.clear();
    }
}

// The camera moves half a pixel at a time toward keeping her 296 pixels from its left edge, at
// most three steps a frame, and stops at the map's edges.
TEST_F(PlayerUpdate, TheCameraStepsAfterHerHalfAPixelAtATimeUpToThreeAFrame) {
    struct Case {
        const char* name;
        float cameraX;
        float x;
        float after;
    };
    const Case cases[] = {
        {"far to the right", 100.0f, 500.0f, 101.5f},
        {"one pixel to the right", 100.0f, 397.0f, 101.0f},
        {"at 296", 100.0f, 396.0f, 100.0f},
        {"far to the left", 300.0f, 300.0f, 298.5f},
        {"one pixel to the left", 300.0f, 595.0f, 299.0f},
        {"left, near the map's left edge", 0.5f, 0.0f, 0.0f},
        {"right, at the map's right edge", 640.0f, 1200.0f, 640.0f},
        {"right, half a pixel from the map's right edge", 639.5f, 1200.0f, 640.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer& p = Fresh(c.x, 300.0f);
        p.counter = 5;  // she stands this frame
        View.MapWidthPx = 1280;
        View.CameraX = c.cameraX;
        View.CameraY = 100.0f;  // she is 200 below it: the camera rests vertically
        p.Update();
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(View.CameraX, c.after);
        EXPECT_EQ(View.CameraY, 100.0f);
    }
}

// Her feet reach 2 pixels below her box, 6 while a spring launch runs; needles are felt only 2
// pixels below her and 10 pixels further in from both sides.
TEST_F(PlayerUpdate, TheFeetMarginGrowsDuringASpringLaunchButNotForNeedles) {
    struct Case {
        const char* name;
        int kind;
        int spring;
        float gap;  // from the bottom of her box to the top of the object's box
        bool felt;
    };
    const Case cases[] = {
        {"ground 2 below", K::NormalBlockS, 0, 2.0f, true},
        {"ground 3 below", K::NormalBlockS, 0, 3.0f, false},
        {"ground 6 below during a launch", K::NormalBlockS, 1, 6.0f, true},
        {"ground 7 below during a launch", K::NormalBlockS, 1, 7.0f, false},
        {"a needle 2 below during a launch", K::Needle, 1, 2.0f, true},
        {"a needle 3 below during a launch", K::Needle, 1, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer& p = Fresh(200.0f, 300.0f);
        p.spring = c.spring;
        // An upward needle's box starts 5 below its top (variant 8).
        const float top = c.kind == K::Needle ? 5.0f : 0.0f;
        ProbeObject& o = Object(c.kind, 200.0f, 378.0f + c.gap - top, 40, 40, c.kind == K::Needle ? 8 : 0);
        HitResult::TouchPlayerObject(o);
        if (c.kind == K::Needle)
            EXPECT_EQ(p.dead, c.felt ? 1 : 0);
        else
            EXPECT_EQ(HitResult::landed, c.felt ? 2 : 0);
    }
}

TEST_F(PlayerUpdate, NeedlesUnderHerFeetAreFeltTenPixelsInFromHerSides) {
    // An upward needle at x 200 spans 215 to 230 across; her feet span x + 11.5 to x + 28.5.
    struct Case {
        float x;
        bool dies;
    };
    const Case cases[] = {{200.0f - 13.5f, true}, {200.0f - 14.0f, false}, {200.0f + 19.0f, true},
                          {200.0f + 19.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CPlayer& p = Fresh(c.x, 300.0f);
        // Her box ends at 378, 1 above the needle's box (from 379): only her feet reach it.
        ProbeObject& needle = Object(K::Needle, 200.0f, 379.0f - 5.0f, 40, 40, 8);
        HitResult::TouchPlayerObject(needle);
        EXPECT_EQ(p.dead, c.dies ? 1 : 0);
    }
}

}  // namespace
