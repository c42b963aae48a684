/*
 * Drives boss Brisqa each frame. Update runs the defeat motion once hp is 0, ends the fight when a
 * fall would carry it past the map's bottom, and otherwise falls or hops. Fall collides against
 * every live object to land, to die on lava or to press an axe. Hop moves up then down and
 * sideways by direction, and stops sideways at walls or map edges. counter is shared: a hop counts
 * it down, the defeat motion counts it up.
 */
#include "source/stage/Brisqa.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

namespace K = ObjectKind;

constexpr float kFallSpeed = 2.0f;
constexpr float kHopStep = 2.0f;        // pixels across per hop frame
constexpr int kSinkFrames = 30;         // a dead kind 114 sinks this long, then is gone
constexpr int kDriftFrames = 200;       // the beaten drift restarts after this many frames
constexpr int kDriftRestart = 9;

bool SideContact() { return HitResult::side == 4 || HitResult::side == 6; }

}  // namespace

void CBrisqa::Init(int, double x, double y) {
    Place(x, y);
    // Any kind but the two variants becomes plain Brisqa.
    if (kind != K::BrisqaVariant && kind != K::BrisqaSecondVariant) kind = K::Brisqa;
    contactClass = kind;
    vx = vy = 0.0f;
    width = 65;
    height = 78;
    counter = dying = blocked = landed = moveState = type = animCounter = 0;
    hp = 3;
    active = 1;
}

void CBrisqa::LeavePlay() {
    // hp 0 with active still 1 hands the next Update to Defeated, with counter starting from 0.
    dying = 1;
    blocked = 1;
    landed = counter = hp = animCounter = 0;
}

void CBrisqa::DieSilently() {
    StageServices::Current().PlaySe(SoundId::Death);
    LeavePlay();
}

void CBrisqa::Update() {
    if (!active) return;
    if (hp == 0) {
        Defeated();
        return;
    }
    // Only a downward move whose next bottom edge passes the map's height ends the fight.
    if (vy > 0.0f && nextY + float(height) > float(View.MapHeightPx)) {
        // The second variant just dies; the others are beaten, with clear sounds, the music
        // stopped, the player's knock-out and the boss score.
        if (kind == K::BrisqaSecondVariant) {
            DieSilently();
            return;
        }
        StageServices& scene = StageServices::Current();
        scene.PlaySe(SoundId::Clear);
        scene.PlaySe(SoundId::BrisqaBeaten);
        scene.StopSe(SoundId::Music);
        LeavePlay();
        GameWorld::player->BeginBossKnockOut();
        scene.ComputeBossScore();
        return;
    }
    // A false Fall (an axe pressed) ends the frame; Hop runs only while counter is above 0.
    if (counter == 0 && !Fall()) return;
    if (counter > 0) Hop();
}

bool CBrisqa::Fall() {
    blocked = landed = 0;
    nextY = y + vy;
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& object = *GameWorld::objects[i];
        if (object.state <= 0) continue;
        HitResult::CollideEnemyObject(*this, object);
        if (HitResult::landed != 2) continue;
        if (object.kind == K::Lava) {  // only a kind-114 Brisqa is tested against lava
            if (hp != 0) DieSilently();
        } else if (object.kind == K::Axe) {
            object.Signal(SignalCode::Press);
            return false;
        } else {
            landed = 1;
            moveState = 0;
            if (vy >= 1.0f) {
                vy = 0.0f;
                counter = animCounter = 0;
            }
        }
    }
    // The first frame without ground only enters the falling state; vy becomes 2 from the next
    // frame.
    if (!landed && moveState != 2) {
        moveState = 2;
        counter = animCounter = 0;
    } else if (moveState == 2) {
        vy = kFallSpeed;
    }
    y = nextY;
    return true;
}

void CBrisqa::Hop() {
    // Compares counter before its decrement: while it is above half of kHopFrames it rises 1 pixel
    // a frame, then it sinks 1 a frame.
    const bool rising = counter-- > kHopFrames / 2;
    const float rise = rising ? -1.0f : 1.0f;
    y += rise;
    nextY += rise;
    const float step = direction == 6 ? kHopStep : direction == 4 ? -kHopStep : 0.0f;
    x += step;
    nextX += step;

    moveState = 0;  // the hop's wall flag
    const bool across = direction == 6 || direction == 4;
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& object = *GameWorld::objects[i];
        HitResult::CollideEnemyObject(*this, object);
        if (object.kind == K::Axe) {
            if (object.state > 0 && SideContact()) object.Signal(SignalCode::Press);
        } else if (object.kind == K::Lava) {
            if (object.state != 0 && HitResult::landed == 2 && hp != 0) DieSilently();
        } else if (across && object.state > 0 && object.solidity != 0 && SideContact()) {
            moveState = 1;
        }
    }
    if (direction == 4 && x < 0.0f) moveState = 1;
    if (direction == 6 && x + float(width) > float(View.MapWidthPx)) moveState = 1;
    // The sideways step is undone, and the rest of the hop goes straight.
    if (across && moveState) {
        x -= step;
        nextX -= step;
        direction = kHopStraight;
    }
}

void CBrisqa::Defeated() {
    ++counter;
    if (kind == K::BrisqaSecondVariant) {
        y += 2.0f;
        nextY += 2.0f;
        if (counter >= kSinkFrames) active = 0;
        return;
    }
    // Drifts right 2 pixels a frame; each 32-count cycle rises 1 for 15 counts and sinks 2 for 17.
    // Past 200, the count restarts at 9 with no move that frame.
    if (counter > kDriftFrames) {
        counter = kDriftRestart;
        return;
    }
    x += 2.0f;
    nextX += 2.0f;
    const float drift = counter % 32 < 15 ? -1.0f : 2.0f;
    y += drift;
    nextY += drift;
}

void CBrisqa::Draw() {
    if (!active) return;
    // Nonzero hp draws the picture at x 0, a beaten Brisqa the one at x 160, placed 8 pixels left
    // of x.
    const StageRect src{hp != 0 ? 0.0f : 160.0f, 0.0f, 80.0f, 80.0f};
    const StageRect dst{x - View.CameraX - 8.0f, y - View.CameraY, 80.0f, 80.0f};
    StageCanvas::Current().DrawRect(StageSheet::Brisqa, dst, src);
}
