/*
 * Kovvi runs an attack cycle on its `landed` timer: at 0 it takes an inactive ice from
 * GameWorld::enemies, holds it beside itself, and throws every held ice when the timer reaches
 * kThrowAt. While its hurt flag `blocked` is set, `counter` counts down; on the first frame of the
 * countdown the held ice vanishes, and at its end the boss moves to one of the two stored points,
 * chosen by its remaining hp. Each ice, once thrown, tests itself against every standing object,
 * falls or slides as it finds ground, and switches off at a wall or past the map's edge, which
 * frees it to be conjured again.
 */
#include "source/stage/Kovvi.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

// Pixels per frame: ice slides left on the ground and falls down through the air.
constexpr float kSlideSpeed = -4.0f;
constexpr float kFallSpeed = 2.0f;

bool IsIce(const CEnemyBASE& e) { return e.kind == ObjectKind::KovviIce; }

StageRect ScreenBox(const CEnemyBASE& e, float w, float h) {
    return {e.x - View.CameraX, e.y - View.CameraY, w, h};
}

}  // namespace

CKovvi::CKovvi() : CEnemyBASE(65, 80) {
    kind = ObjectKind::Kovvi;
    contactClass = ContactClass::Kovvi;
}

void CKovvi::Init(int code, double x, double y) {
    // The two point codes only store a teleport target and leave the boss as it was; AddKovvi
    // makes these calls after the boss has been placed.
    if (code == kSetPoint1) {
        point1X = static_cast<std::int32_t>(x);
        point1Y = static_cast<std::int32_t>(y);
        return;
    }
    if (code == kSetPoint2) {
        point2X = static_cast<std::int32_t>(x);
        point2Y = static_cast<std::int32_t>(y);
        return;
    }
    Place(x, y);
    // This overwrites any variant kind AddBoss stored before Init.
    kind = ObjectKind::Kovvi;
    contactClass = ContactClass::Kovvi;
    width = 65;
    height = 80;
    counter = dying = 0;
    blocked = 0;  // hurt flag
    landed = 0;   // attack timer
    // A first hit sends the boss to point 1 (hp 2) and a second to point 2 (hp 1) if the hurt
    // countdown ends with those values.
    hp = 3;
    active = 1;
}

void CKovvi::Update() {
    // While beaten nothing else runs, so the attack timer and the hurt countdown both stand still.
    if (dying == 1) {  // beaten: it sinks while the result runs
        y += 2.0f;
        return;
    }
    // Decrementing first lets the conjure test below see 0 on the same frame.
    if (landed > 0) --landed;

    if (blocked) {
        // Only ice still held vanishes; ice already thrown keeps moving.
        if (counter == kHurtFrames) {  // the first frame after a hit: the held ice vanishes
            for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
                CEnemyBASE& ice = *GameWorld::enemies[i];
                if (IsIce(ice) && ice.active != 0 && ice.blocked) ice.blocked = ice.active = 0;
            }
        }
        // The hurt flag stays set for the whole countdown, which also keeps a new ice from being
        // conjured.
        if (--counter <= 0) {
            blocked = 0;
            if (hp == 2) Place(point1X, point1Y);
            else if (hp == 1) Place(point2X, point2Y);
        }
    }

    // After a conjure sets the timer to 300, 50 updates bring it to 250 and the throw, and 300
    // updates bring it back to 0 and the next conjure.
    if (landed == 0 && !blocked)
        ConjureIce();
    else if (landed == kThrowAt)
        ThrowHeldIce();
}

// With no free ice nothing is conjured and the timer stays at 0: the sound repeats next frame.
void CKovvi::ConjureIce() {
    StageServices::Current().PlaySe(SoundId::KovviTakesIce);
    for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
        CEnemyBASE& ice = *GameWorld::enemies[i];
        if (!IsIce(ice) || ice.active != 0) continue;
        ice.active = 1;
        ice.blocked = 1;
        // The held ice sits 20 pixels left of the boss and 40 lower, still and held, and its next
        // position matches so the first thrown frame starts from there.
        ice.x = ice.nextX = x - 20.0f;
        ice.y = ice.nextY = y + 40.0f;
        ice.vx = ice.vy = 0.0f;
        ice.landed = 0;
        // Only the first free ice is taken, and the timer is set only when one is found.
        landed = kAttackPeriod;
        return;
    }
}

void CKovvi::ThrowHeldIce() {
    StageServices::Current().PlaySe(SoundId::KovviThrows);
    for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
        CEnemyBASE& ice = *GameWorld::enemies[i];
        // Every held ice is thrown, not only the most recent one.
        if (!IsIce(ice) || ice.active == 0 || !ice.blocked) continue;
        // With the held flag clear, CKovviIce::Update starts moving it.
        ice.blocked = ice.landed = 0;
        ice.vx = kSlideSpeed;
        ice.vy = 0.0f;
    }
}

void CKovvi::Draw() {
    if (!active) return;
    const int t = landed;
    // The hurt picture shows only when the timer is outside the holding range (251 to 300) and the
    // throwing range (221 to 250), which take precedence.
    float column = blocked ? 240.0f : 0.0f;
    if (t > kThrowAt && t <= kAttackPeriod) column = 80.0f;      // holding the ice
    else if (t > 220 && t <= kThrowAt) column = 160.0f;          // throwing
    StageCanvas::Current().DrawRect(StageSheet::Kovvi, ScreenBox(*this, 80.0f, 80.0f), {column, 0.0f, 80.0f, 80.0f});
}

void CKovviIce::Init(int index, double x, double y) {
    Place(x, y);
    kind = ObjectKind::KovviIce;
    contactClass = ContactClass::KovviIce;
    blocked = landed = moveState = hp = 0;
    // Ice starts inactive, waiting for ConjureIce.
    active = 0;
    width = 40;
    height = 38;
    type = index;
}

void CKovviIce::Update() {
    // `landed` is set again only when some object reports a landing of 2 this frame.
    landed = 0;
    if (!active || blocked) return;
    nextX = x + vx;
    nextY = y + vy;
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& object = *GameWorld::objects[i];
        // Absent objects and elevators are not collided with.
        if (object.state <= 0 || object.kind == ObjectKind::Elevator) continue;
        HitResult::CollideEnemyObject(*this, object);
        // The side is checked right after each object's test, so the first wall found ends the
        // frame.
        if (HitResult::side == 4 || HitResult::side == 6) {  // a wall: the ice breaks
            active = 0;
            StageServices::Current().PlaySe(SoundId::Crumble);
            return;
        }
        if (HitResult::landed == 2) landed = 1;
    }
    // The new speeds apply from the next frame.
    vx = landed ? kSlideSpeed : 0.0f;
    vy = landed ? 0.0f : kFallSpeed;
    x = nextX;
    y = nextY;
    // The left and top edges have a 40-pixel margin, the right and bottom none.
    if (x < -40.0f || x > float(View.MapWidthPx) || y < -40.0f || y > float(View.MapHeightPx)) active = 0;
}

void CKovviIce::Draw() {
    if (!active) return;
    // It is drawn 40 x 40 although its box is 40 x 38.
    StageCanvas::Current().DrawRect(StageSheet::ChipsSmall, ScreenBox(*this, 40.0f, 40.0f), {280.0f, 200.0f, 40.0f, 40.0f});
}
