/*
 * Runs the walker, the fairy, the mushroom and the poison mist. Their updates propose nextX and
 * nextY and test live map objects through ObjectGrid::VisitObjectsInReach and
 * HitResult::CollideEnemyObject. After each call they read the shared results in HitResult::side
 * and HitResult::landed, then commit the position. Drawing picks a source rectangle by kind,
 * direction or animation frame and draws it at the screen position.
 */
#include "source/stage/OrdinaryEnemies.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/ObjectGrid.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

namespace K = ObjectKind;

// The angle is timer times 512, so timer 64 gives 32768, half a turn.
constexpr std::uint32_t kAnglePerTimerTick = 512;  // a full turn every 128 frames

// Sides 4, 5 and 6 count as side contact; GroundBehind instead looks for side 0 with landed 2.
bool SideContact() { return HitResult::side == 4 || HitResult::side == 5 || HitResult::side == 6; }

StageRect ScreenRect(float x, float y, float size) { return {x - View.CameraX, y - View.CameraY, size, size}; }

}  // namespace

// ---- CEnemy ----

CEnemy::CEnemy() : CEnemyBASE(40, 38) {
    // It starts walking right at 1 pixel a frame, already active.
    walkSpeed = 1.0f;
    vSpeed = 2.0f;
    vx = 1.0f;
    direction = 6;
    active = 1;
}

void CEnemy::Update() {
    if (!active) return;
    if (View.StageRunning) {
        if (++animCounter >= 7) animCounter = 0;
        // The timer wraps to 0 after 65534 and only runs while the stage runs. Move still runs
        // when the stage is stopped.
        timer = timer >= 65534 ? 0 : timer + 1;
    }
    Move();
}

// Only kinds 21 and 23 get the ledge turn in the ordinary walk.
void CEnemy::Move() { Walk(kind == 21 || kind == 23); }

void CEnemy::OnHit() {
    Walk(true);
    const float left = x - View.CameraX, top = y - View.CameraY;
    const float cx = float(Input.now.x), cy = float(Input.now.y);
    // When the cursor lies in the 40 x 40 screen box, the timer goes back to 0, so the spin
    // restarts at angle 0.
    if (left <= cx && cx <= left + 40.0f && top <= cy && cy <= top + 40.0f) timer = 0;
}

void CEnemy::Walk(bool ledgeTurn) {
    if (ledgeTurn) {
        const float ahead = direction == 6 ? 1.0f : -1.0f;
        // In move state 3 and not on ground, it steps one pixel back to look for ground under the
        // column it just left.
        if (moveState == 3 && !landed) {
            nextX -= ahead;  // one pixel back, over the ground it just left
            if (GroundBehind()) turnBack = 1;
        }
        // A turn clears the fall state, reverses vx and direction, and sets facing to 1 when it
        // now walks left (direction 4).
        if (turnBack) {
            moveState = 0;
            vy = 0.0f;
            counter = 0;
            vx = -vx;
            direction = direction == 6 ? 4 : 6;
            facing = direction == 4 ? 1 : 0;
            turnBack = 0;
        } else {
            // Gives back the probed pixel, and keeps it walking through the pause after a
            // wall, when the walk does not propose a position of its own.
            nextX += ahead;
        }
    }
    // WalkStep runs after the ledge logic, so it sees the adjusted nextX and the new direction.
    WalkStep();
}

bool CEnemy::GroundBehind() {
    bool found = false;
    ObjectGrid::VisitObjectsInReach(*this, [&](CBase_Object& object) {
        HitResult::CollideEnemyObject(*this, object);
        // The first object that reports landed 2 with side 0 ends the walk, because visit returns
        // false.
        found = HitResult::landed == 2 && HitResult::side == 0;
        return !found;
    });
    return found;
}

void CEnemy::TouchNelet() { KillNeletOnContact(); }

void CEnemy::Draw() {
    if (!active) return;
    StageRect src{0.0f, 0.0f, 40.0f, 40.0f};
    switch (kind) {
        case 20: src.x = 40.0f; break;
        case 21: src.x = 40.0f; src.y = 40.0f; break;
        case 23: src.y = 40.0f; break;
        default: break;  // 22
    }
    StageCanvas::Current().DrawRectRotated(StageSheet::Enemies, ScreenRect(x, y, 40.0f), src,
                                           std::uint32_t(timer) * kAnglePerTimerTick);
}

// ---- CYousei ----

void CYousei::Init(int flightType, double x, double y) {
    Place(x, y);
    kind = 70;
    contactClass = 70;
    width = 40;
    height = 38;
    walkSpeed = 1.0f;
    vSpeed = 1.0f;
    active = 1;
    walking = 1;
    counter = animCounter = timer = 0;
    vx = vy = 0.0f;
    // Directions use 4 for left, 8 for up, 2 for down and 6 for right. Only the axis of travel
    // gets a speed.
    switch (flightType) {
        case 1: direction = 4; vx = -1.0f; break;
        case 2: direction = 8; vy = -1.0f; break;
        case 3: direction = 2; vy = 1.0f; break;
        default: direction = 6; vx = 1.0f; break;
    }
}

void CYousei::Update() {
    if (!active) return;
    // The counter times the hover. When it reaches 0 the fairy flies again with its direction
    // reversed, using the vx or vy already set when it was blocked.
    if (counter > 0 && --counter == 0) {
        walking = 1;
        switch (direction) {
            case 6: direction = 4; break;
            case 8: direction = 2; break;
            case 2: direction = 8; break;
            default: direction = direction == 4 ? 6 : 4; break;
        }
    }
    // Both flags are cleared each frame. Any live object that reports side contact blocks it.
    blocked = 0;
    landed = 0;
    // While hovering, the proposal is not updated. It stays at the position the block restored, so
    // it stays put.
    if (walking) {
        nextX = x + vx;
        nextY = y + vy;
    }
    ObjectGrid::VisitObjectsInReach(*this, [this](CBase_Object& object) {
        HitResult::CollideEnemyObject(*this, object);
        if (SideContact()) blocked = 1;
        return true;
    });
    KillNeletOnContact();
    const float right = nextX + float(width), bottom = nextY + float(height);
    // Only the edge ahead counts. Flying right in a 600-pixel map from x 560, nextX 561 gives
    // right 601, which is at least 600, so it is blocked.
    if ((vx > 0.0f && right >= float(View.MapWidthPx)) || (vx < 0.0f && nextX < 0.0f) ||
        (vy < 0.0f && nextY < 0.0f) || (vy > 0.0f && bottom >= float(View.MapHeightPx)))
        blocked = 1;
    if (blocked) {
        nextX = x;
        nextY = y;
        counter = 60;
        walking = 0;
        // Flying left (4) sets vx to +walkSpeed, and any unlisted direction sets it to -walkSpeed.
        switch (direction) {  // the speed of the way back, taken up when the hover ends
            case 4: vx = walkSpeed; break;
            case 8: vy = vSpeed; break;
            case 2: vy = -vSpeed; break;
            default: vx = -walkSpeed; break;
        }
    }
    x = nextX;
    y = nextY;
}

void CYousei::Draw() {
    if (!active) return;
    // The animation advances in Draw on a 30-frame cycle: counts 0 to 14 show the first image, 15
    // to 29 the second.
    if (View.StageRunning && ++animCounter >= 30) animCounter = 0;
    const bool first = animCounter < 15;
    StageRect src{0.0f, 0.0f, 50.0f, 50.0f};
    switch (direction) {
        case 8: src = {first ? 50.0f : 0.0f, 50.0f, 50.0f, 50.0f}; break;
        case 4: src = {first ? 150.0f : 100.0f, 0.0f, 50.0f, 50.0f}; break;
        case 2: src = {first ? 150.0f : 100.0f, 50.0f, 50.0f, 50.0f}; break;
        default: src = {first ? 50.0f : 0.0f, 0.0f, 50.0f, 50.0f}; break;
    }
    StageCanvas::Current().DrawRectRotated(StageSheet::Fairies, ScreenRect(x, y, 50.0f), src,
                                           std::uint32_t(timer) * kAnglePerTimerTick);
}

// ---- CKinokoObj ----

void CKinokoObj::Init(int mushroomType, double x, double y) {
    Place(x, y);
    kind = 39;
    width = 40;
    height = 38;
    type = mushroomType;
    active = 1;
    walkSpeed = 1.0f;
    // Only mushroomType modulo 3 sets the motion, so types 3 to 5 move like types 0 to 2.
    switch (mushroomType % 3) {
        case 1: direction = 4; vx = -1.0f; break;
        case 2: direction = 6; vx = 1.0f; break;
        default: direction = 5; vx = 0.0f; break;
    }
}

void CKinokoObj::Update() {
    if (!active || direction == 5) return;  // a standing one waits for Nelet's own contact
    WalkStep();
}

void CKinokoObj::TouchNelet() {
    HitResult::HitEnemyPlayer(*this);
    // Only a side contact from HitEnemyPlayer while still active changes anything.
    if (!active || !SideContact()) return;
    CPlayer& p = *GameWorld::player;
    // Either mushroom disappears on contact. Her size changes, with its sound, only when it
    // differs from the one the mushroom gives.
    if (contactClass == ContactClass::ShrinkMushroom) {
        active = 0;
        if (!p.small) {
            StageServices::Current().PlaySe(SoundId::Shrink);
            p.SetSmall(true);
        }
    } else if (contactClass == ContactClass::GrowMushroom) {
        active = 0;
        if (p.small) {
            StageServices::Current().PlaySe(SoundId::Grow);
            p.SetSmall(false);
        }
    }
}

void CKinokoObj::Draw() {
    if (!active) return;
    // Types 2 and below draw the chip at x 40, all others the chip at x 0.
    const StageRect src{type <= 2 ? 40.0f : 0.0f, 200.0f, 40.0f, 40.0f};
    StageCanvas::Current().DrawRect(StageSheet::ChipsSmall, ScreenRect(x, y, 40.0f), src);
}

// ---- CPoisonMist ----

void CPoisonMist::Init(int alwaysOn, double x, double y) {
    Place(x, y);
    kind = alwaysOn == 1 ? K::PoisonMistAlways : K::PoisonMist;
    width = 40;
    height = 40;
    active = 1;
    direction = 5;
    counter = animCounter = timer = landed = blocked = 0;
}

void CPoisonMist::Update() {
    if (!active) return;
    // The image toggles every 7 frames, since counter resets on reaching 7.
    if (++counter > 6) {
        counter = 0;
        animCounter ^= 1;
    }
    // The fade level (in `landed`) swings between 0 and 60; `blocked` holds its way.
    if (blocked == 0) {
        // Rising 60 frames and falling 60 frames gives a 120-frame fade cycle.
        if (++landed >= 60) blocked = 1;
    } else if (--landed <= 0) {
        blocked = 0;
    }

    CPlayer* p = GameWorld::player.get();
    // After a boss knock-out or the goal, the mist catches nothing.
    if (!p || p->bossKO || p->goal) return;
    // The doll's point is the cursor in map coordinates. Its hit box is the 15 x 15 square from
    // (15, 11) to (30, 26) past that point.
    const float dollX = View.CameraX + float(Input.now.x), dollY = View.CameraY + float(Input.now.y);
    const HitRect doll{HitCoord(dollX + 15.0f), HitCoord(dollY + 11.0f), HitCoord(dollX + 30.0f),
                       HitCoord(dollY + 26.0f)};
    const HitRect mist{HitCoord(x), HitCoord(y), HitCoord(x + float(width)), HitCoord(y + float(height))};
    if (!HitResult::RectOverlap(doll, mist)) return;
    // A caught doll takes her control and restarts her counter.
    p->dollCaught = 1;
    p->counter = 0;
    p->control = 0;
    StageServices::Current().PlaySe(SoundId::Death);
}

void CPoisonMist::Draw() {
    StageRect src{0.0f, 240.0f, 40.0f, 40.0f};
    if (kind == K::PoisonMistAlways) {
        if (!active) return;
        src.x = animCounter == 0 ? 320.0f : 360.0f;
    } else if (active) {
        src.x = animCounter == 0 ? 400.0f : 440.0f;
    } else {
        // An inactive switchable mist draws the off chip at (400, 280).
        src = {400.0f, 280.0f, 40.0f, 40.0f};
    }
    // Fade 0 gives alpha 255 and fade 60 gives 135. The alpha goes in the top byte of a white ARGB
    // tint.
    const std::uint32_t alpha = std::uint32_t(255 - 2 * landed) & 0xFFu;
    StageCanvas::Current().DrawRect(StageSheet::ChipsSmall, ScreenRect(x, y, 40.0f), src, StageCanvas::kDepth,
                                    (alpha << 24) | 0x00FFFFFFu);
}
