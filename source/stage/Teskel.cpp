/*
 * Moves boss Teskel each frame and draws it from an 80-pixel sprite sheet. Update runs RunOrStand,
 * then Collide, then Finish, in that order. The run timer decides whether it runs, collision with
 * every live map object finds ground, walls and Skiv blocks, and Finish settles the turn and the
 * fall before committing the new position. Once dying is 1, before or during collision, Update
 * only calls Defeated, which lifts it.
 */
#include "source/stage/Teskel.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

constexpr float kTopOut = -80.0f;  // the beaten Teskel rises until it is this far above the map
constexpr int kPictureFrames = 7;
constexpr int kRunPictures = 4;

}  // namespace

void CTeskel::Init(int facingLeft, double x, double y) {
    Place(x, y);
    if (kind != ObjectKind::TeskelVariant) kind = ObjectKind::Teskel;
    contactClass = kind;
    walkSpeed = 4.0f;
    vSpeed = 1.0f;  // its fall speed
    width = 40;
    height = 78;
    counter = dying = blocked = landed = moveState = type = animCounter = frame = 0;
    turnBack = 0;
    hp = 3;
    moved = 1;
    active = 1;
    // Direction 4 is left and 6 is right; Draw reads 6 as facing right.
    direction = facingLeft != 0 ? 4 : 6;
    vx = facingLeft != 0 ? -4.0f : 4.0f;
}

void CTeskel::Update() {
    // type advances whenever moved is set, even before the active check.
    if (moved) ++type;
    if (!active) return;
    if (dying == 1) {
        Defeated();
        return;
    }
    RunOrStand();
    if (counter > 0) --counter;
    blocked = landed = 0;
    // When it stands or moved is clear, nextX is left as it was here.
    if (walking && moved) nextX = x + vx;
    moved = 1;
    nextY = y + vy;
    Collide();
    if (dying == 1) {
        Defeated();
        return;
    }
    if (AtMapEdge()) blocked = 1;
    Finish();
}

void CTeskel::RunOrStand() {
    walking = 1;
    // type is counted up before this runs. Values 1 to 120 run and 121 to 300 stand. At 301 type
    // resets to 0 and it runs that frame; for example, type 150 stands.
    if (moveState == 0 && counter == 0) {
        if (type > kCycleFrames)
            type = 0;
        else if (type > kRunFrames)
            walking = 0;
    } else {
        // While moveState or counter is non-zero, the timer is held at 0 and it does not run.
        type = 0;
        walking = 0;
    }
}

void CTeskel::Collide() {
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& object = *GameWorld::objects[i];
        if (object.state <= 0) continue;
        HitResult::CollideEnemyObject(*this, object);
        // landed 2 means it stands on this object; if it was falling, it stops and takes
        // WalkVelocity as vx.
        if (HitResult::landed == 2) {
            landed = 1;
            if (vy > 0.0f) {
                vy = 0.0f;
                vx = WalkVelocity();
            }
        }
        // Only side hits 4 and 6 count as walls. A Skiv block is removed with a sound rather than
        // blocking it.
        if (HitResult::side != 4 && HitResult::side != 6) continue;
        if (object.kind == ObjectKind::SkivBlock) {
            StageServices::Current().PlaySe(SoundId::Break);
            object.state = 0;
        } else {
            blocked = 1;
        }
    }
}

void CTeskel::Finish() {
    SettleWalk(0, vSpeed);  // it turns at once, without a pause
    if (!moved) {  // an elevator carries it
        vy = 0.0f;
        moveState = counter = 0;
    }
    // The position changes only here, after all collision checks.
    x = nextX;
    y = nextY;
}

void CTeskel::Defeated() {
    // It rises 2 pixels a frame until y reaches -80, then holds; from y 100 that takes 90 frames.
    if (y <= kTopOut) return;
    y -= 2.0f;
    nextY -= 2.0f;
}

void CTeskel::Draw() {
    if (!active) return;
    // The run picture steps every 7th drawn frame while the stage runs and it moves itself,
    // cycling pictures 0 to 3.
    if (View.StageRunning && moved && ++animCounter == kPictureFrames) {
        animCounter = 0;
        frame = (frame + 1) % kRunPictures;
    }
    float column = 0.0f;
    // Columns are 80 pixels wide: 0 standing, 80 to 320 the four run pictures, 480 beaten. Row 0
    // faces right and row 80 faces left.
    if (dying == 1)
        column = 480.0f;
    else if (walking)
        column = float(frame + 1) * 80.0f;
    const bool right = direction == 6;
    const StageRect src{column, right ? 0.0f : 80.0f, 80.0f, 80.0f};
    // Facing right, the picture is drawn 20 pixels left of x.
    const StageRect dst{x - View.CameraX - (right ? 20.0f : 0.0f), y - View.CameraY, 80.0f, 80.0f};
    StageCanvas::Current().DrawRect(StageSheet::Teskel, dst, src);
}
