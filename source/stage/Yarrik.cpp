/*
 * Runs boss Yarrik, which never walks. A 600-frame counter shows one kind of its blocks at frame
 * 300 and hides both kinds at 600. Losing the ground hides the blocks and starts the second phase,
 * which shows the other kind. Update keeps hp, counter, vy and animCounter, and Draw picks the
 * picture from them and tints the whole screen while the blocks show. Landing on a Sorvin needle
 * calls KnockOutBoss and ends that frame's update.
 */
#include "source/stage/Yarrik.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

constexpr int kFalling = 2;
constexpr int kBeaten = 0;
constexpr int kFirstPhase = 3;
constexpr int kSecondPhase = 2;
constexpr std::uint32_t kTint = 0x9BFFFFFFu;  // white at alpha 155

bool IsYarrikBlock(int kind) { return kind == ObjectKind::YarrikBlockA || kind == ObjectKind::YarrikBlockB; }

// Shows the blocks of one kind, or hides both kinds (kind 0).
void SetBlocks(int kind, int state) {
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& block = *GameWorld::objects[i];
        if (kind == 0 ? IsYarrikBlock(block.kind) : block.kind == kind) block.state = state;
    }
}

}  // namespace

void CYarrik::Init(int, double x, double y) {
    Place(x, y);
    if (kind != ObjectKind::YarrikVariant) kind = ObjectKind::Yarrik;
    contactClass = kind;
    width = 65;
    height = 78;
    hp = kFirstPhase;
    active = 1;
    counter = dying = blocked = landed = type = animCounter = 0;
}

void CYarrik::Animate() {
    // The picture steps only once counter passes 6, which also resets counter. Each picture
    // therefore lasts 7 calls, alternating 0 and 1.
    if (counter <= 6) return;
    counter = 0;
    if (++animCounter >= 2) animCounter = 0;
}

void CYarrik::Update() {
    // Once beaten, it skips blocks and collision and sinks 2 pixels a frame, with the picture
    // still stepping.
    if (hp == kBeaten) {  // it sinks while the result runs
        ++counter;
        Animate();
        y += 2.0f;
        return;
    }

    ++counter;
    if (moveState == kFalling) Animate();  // so the cycle never reaches 300 during a fall
    // Phase 3 shows kind A and phase 2 kind B at counter 300, with the switch sound on that frame
    // only; at 600 the counter resets and both kinds hide.
    if (counter == kShowAt) {
        StageServices::Current().PlaySe(SoundId::YarrikSwitch);
        SetBlocks(hp == kFirstPhase ? ObjectKind::YarrikBlockA : ObjectKind::YarrikBlockB, 1);
    } else if (counter >= kCycle) {
        counter = 0;
        SetBlocks(0, 0);
    }

    blocked = landed = 0;
    nextY = y + vy;
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& object = *GameWorld::objects[i];
        if (object.state <= 0) continue;
        HitResult::CollideEnemyObject(*this, object);
        // Only objects it stands on matter; side hits are ignored.
        if (HitResult::landed != 2) continue;
        if (object.kind == ObjectKind::SorvinNeedle) {
            KnockOutBoss();
            return;
        }
        landed = 1;
        moveState = 0;
        // vy is 1 only during a fall, so vy 1 here marks the first grounded frame.
        if (vy == 1.0f) {  // the fall ends: the cycle starts again
            animCounter = counter = 0;
            vy = 0.0f;
        }
    }

    if (!landed) {
        // On the first frame without ground, the phase drops to 2 and vy keeps its value. Only on
        // the next airborne frame is vy set to 1, and nextY already uses the old vy.
        if (moveState != kFalling) {  // the ground went: the second phase, blocks off
            moveState = kFalling;
            counter = animCounter = 0;
            hp = kSecondPhase;
            SetBlocks(0, 0);
        } else {
            vy = 1.0f;
        }
    }
    y = nextY;
}

void CYarrik::Draw() {
    if (!active) return;
    float column = 160.0f;
    // Columns: 400 when beaten, 240 or 320 while vy is non-zero, 80 before counter 280, 0 from 280
    // to 299, and 160 otherwise, which covers the time the blocks show.
    if (hp == kBeaten) column = 400.0f;
    else if (vy != 0.0f) column = animCounter == 0 ? 240.0f : 320.0f;
    else if (counter < 280) column = 80.0f;
    else if (counter < kShowAt) column = 0.0f;
    StageCanvas& canvas = StageCanvas::Current();
    canvas.DrawRect(StageSheet::Yarrik, {x - View.CameraX, y - View.CameraY, 80.0f, 80.0f}, {column, 0.0f, 80.0f, 80.0f});
    // The 640 by 480 effect covers the screen at kDepth from counter 300 to 599.
    if (counter >= kShowAt && counter < kCycle)
        canvas.DrawRect(StageSheet::YarrikEffect, {0.0f, 0.0f, 640.0f, 480.0f}, {0.0f, 0.0f, 640.0f, 480.0f},
                        StageCanvas::kDepth, kTint);
}
