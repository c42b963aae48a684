/*
 * Runs the ground walk that CEnemyBASE walkers share, a deadly touch, and a boss knock-out. The
 * steps of WalkStep pass results through blocked, landed, nextX, nextY, moveState and counter, so
 * their order matters: BeginWalk clears blocked and landed, then collision, TouchNelet and the
 * edge test set them, and FinishWalk acts on them.
 */
#include "source/stage/Enemy.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/ObjectGrid.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

void CEnemyBASE::WalkStep() {
    BeginWalk();
    CollideWithObjects();
    TouchNelet();
    if (AtMapEdge()) blocked = 1;
    FinishWalk();
}

void CEnemyBASE::BeginWalk() {
    // A walker proposes a step only when it is on the ground with no pause left; otherwise nextX
    // keeps the value FinishWalk left, which equals x.
    walking = (moveState == 0 && counter == 0) ? 1 : 0;
    if (counter > 0) --counter;
    blocked = 0;
    landed = 0;
    if (walking) nextX = x + vx;
    nextY = y + vy;
}

void CEnemyBASE::CollideWithObjects() {
    ObjectGrid::VisitObjectsInReach(*this, [this](CBase_Object& object) {
        HitResult::CollideEnemyObject(*this, object);
        if (HitResult::landed == 2) {
            landed = 1;
            if (vy == 1.0f) {  // it was falling: it walks on from here
                vy = 0.0f;
                vx = WalkVelocity();
            }
        }
        if (HitResult::side == 4 || HitResult::side == 6) blocked = 1;
        return true;
    });
    HitResult::Clear();
}

bool CEnemyBASE::AtMapEdge(float rightInset) const {
    // Example: a walker 40 wide, no inset, on a map 3200 px wide, walking right with nextX 3160,
    // gives 3200 >= 3200, so the edge stops it.
    if (vx > 0.0f && nextX + float(width) - rightInset >= float(View.MapWidthPx)) return true;
    return vx < 0.0f && nextX < 0.0f;
}

void CEnemyBASE::FinishWalk() {
    SettleWalk(10, 1.0f);
    x = nextX;
    y = nextY;
}

// Leaving the ground takes two calls. The first sets moveState 3 with counter 1, and BeginWalk
// counts that to 0. If the walker is still unsupported, the next call sets moveState 2, and vy
// becomes the fall speed.
void CEnemyBASE::SettleWalk(int turnPause, float fallSpeed) {
    if (blocked) {
        nextX = x;
        counter = turnPause;
        if (direction == 6 || direction == 4) TurnAround();
    }
    if (!landed && moveState != 2) {
        x = nextX;
        if (moveState == 3 && counter == 0) {
            moveState = 2;
        } else {
            moveState = 3;
            counter = 1;
        }
    }
    if (moveState == 2) {
        nextX = x;
        vy = fallSpeed;
    }
    if (landed && moveState != 0) {
        vy = 0.0f;
        moveState = 0;
        counter = 0;
    }
}

void CEnemyBASE::KillNeletOnContact() {
    HitResult::HitEnemyPlayer(*this);
    const int side = HitResult::side;
    if (side != 4 && side != 5 && side != 6) return;
    // Because this is set before FinishWalk runs, the walker turns and pauses at the point where
    // it met Nelet.
    blocked = 1;
    CPlayer& p = *GameWorld::player;
    p.dead = 1;
    p.counter = 0;
    StageServices::Current().PlaySe(SoundId::Death);
}

void CEnemyBASE::TurnAround() {
    if (direction == 6) {
        direction = 4;
        facing = 1;
    } else {
        direction = 6;
        facing = 0;
    }
    vx = WalkVelocity();
}

void CEnemyBASE::KnockOutBoss() {
    StageServices& scene = StageServices::Current();
    scene.PlaySe(SoundId::Clear);
    scene.StopSe(SoundId::Music);
    dying = blocked = 1;
    landed = counter = hp = animCounter = 0;
    scene.ComputeBossScore();
    if (CPlayer* p = GameWorld::player.get()) p->BeginBossKnockOut();
}
