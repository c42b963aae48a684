#include "source/stage/Gorvy.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

constexpr float kTopOut = -80.0f;  // the beaten Gorvy rises until it is this far above the map
constexpr int kPictureFrames = 7;
constexpr int kPictures = 4;
constexpr float kFallSpeed = 1.0f;

}  // namespace

void CGorvy::Init(int, double x, double y) {
    Place(x, y);
    if (kind != ObjectKind::GorvyVariant && kind != ObjectKind::GorvyFinal) kind = ObjectKind::Gorvy;
    contactClass = kind;
    width = 65;
    height = 80;
    counter = dying = blocked = landed = moveState = animCounter = frame = 0;
    hp = 4;
    active = 1;
}

void CGorvy::Update() {
    if (active && ++animCounter >= kPictureFrames) {
        animCounter = 0;
        frame = (frame + 1) % kPictures;
    }
    if (dying == 1 && y > kTopOut) {
        y -= 2.0f;
        nextY -= 2.0f;
    }
    // A beaten Gorvy only rises: tested again it would find the same lava and knock the stage
    // out a second time, restarting the result.
    if (active && kind == ObjectKind::GorvyFinal && dying == 0) Fall();
}

void CGorvy::Fall() {
    blocked = landed = 0;
    nextY = y + vy;
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& object = *GameWorld::objects[i];
        if (object.state <= 0) continue;
        HitResult::CollideEnemyObject(*this, object);
        if (HitResult::landed != 2) continue;
        if (object.kind == ObjectKind::Lava) {
            KnockOut();
            return;
        }
        landed = 1;
        moveState = 0;
        if (vy >= 1.0f) {
            vy = 0.0f;
            animCounter = counter = 0;
        }
    }
    if (!landed && moveState != 2) {
        moveState = 2;
        counter = animCounter = 0;
    } else if (moveState == 2) {
        if (vy == 0.0f) StageServices::Current().PlaySe(SoundId::FinalBossFalls);
        vy = kFallSpeed;
    }
    y = nextY;
}

void CGorvy::KnockOut() {
    KnockOutBoss();
    // Gorvy's knock-out, unlike Yarrik's, also sets Nelet walking.
    if (GameWorld::player) GameWorld::player->walking = 1;
}

void CGorvy::Draw() {
    if (!active) return;
    const StageRect src{dying ? 640.0f : float(frame) * 80.0f, 0.0f, 80.0f, 80.0f};
    const StageRect dst{x - View.CameraX, y - View.CameraY, 80.0f, 80.0f};
    StageCanvas::Current().DrawRect(StageSheet::Gorvy, dst, src);
}
