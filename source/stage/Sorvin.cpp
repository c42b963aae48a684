/*
 * Moves and draws one Sorvin each frame. Update takes one path per frame: nothing for an inactive
 * or standing Sorvin, the needle hop, a spring launch, or a walk through the shared enemy steps.
 * Walk hands over to the launch by setting spring once the object tests leave moveState 4. The
 * launch ends by testing map objects near the view for ground, and he falls if none is found. Draw
 * advances the walk frame, and with dying 2 it shows the meeting, timed by Nelet's goal counter.
 */
#include "source/stage/Sorvin.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

// A launch lasts 95 frames: 10 frames dipping 10 pixels, then 85 frames rising 170, a net rise of
// 160.
constexpr int kLaunchDipEnd = 10;  // counter 0 to 9: down 1 pixel a frame
constexpr int kLaunchEnd = 95;     // counter 10 to 94: up 2 pixels a frame
constexpr float kCell = 80.0f;

// Init gives types 0 and 3 direction 5 or 8, and Update returns at once for these, so only types 1
// and 2 ever move.
bool Standing(int direction) { return direction == 5 || direction == 8; }

}  // namespace

void CSorvinObj::Init(int sorvinType, double x, double y) {
    Place(x, y);
    kind = 40;
    width = 40;
    height = 78;
    walkSpeed = 0.5f;
    frameTable = {0, 1, 2, 0, 1, 2, 0, 1};
    frame = animCounter = 0;
    srcX = srcY = 0.0f;
    active = 1;
    moved = 1;
    spring = 0;
    dying = counter = blocked = landed = moveState = 0;
    turnBack = 0;
    type = sorvinType;
    switch (sorvinType) {
        case 1: direction = 4; vx = -0.5f; break;
        case 2: direction = 6; vx = 0.5f; break;
        case 3: direction = 8; vx = 0.0f; break;
        default: direction = 5; vx = 0.0f; break;
    }
}

void CSorvinObj::Update() {
    if (!active || Standing(direction)) return;
    if (dying == 1) {
        Defeated();
        return;
    }
    if (spring) {
        SpringLaunchStep();
        return;
    }
    Walk();
}

// y and nextY shift together, so the gap between them stays the same through the launch; counter
// goes back to 0, so a later launch starts with the dip again.
void CSorvinObj::SpringLaunchStep() {
    if (counter < kLaunchDipEnd) {
        ++counter;
        y += 1.0f;
        nextY += 1.0f;
    } else if (counter < kLaunchEnd) {
        ++counter;
        y -= 2.0f;
        nextY -= 2.0f;
    } else {
        counter = 0;
        spring = 0;
        if (!GroundNearView()) {
            moveState = 2;
            StageServices::Current().PlaySe(SoundId::Fall);
        }
    }
}

// The box reaches 70 pixels plus the object's own size to the left of and above the camera, and
// 750 to the right and 570 below it; the loop keeps testing after ground is found.
bool CSorvinObj::GroundNearView() {
    bool found = false;
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& o = *GameWorld::objects[i];
        const bool nearX = o.x > View.CameraX - 70.0f - float(o.width) && o.x < View.CameraX + 750.0f;
        const bool nearY = o.y > View.CameraY - 70.0f - float(o.height) && o.y < View.CameraY + 570.0f;
        if (!nearX || !nearY || o.state <= 0) continue;
        HitResult::CollideEnemyObject(*this, o);
        if (HitResult::landed == 2) found = true;
    }
    return found;
}

void CSorvinObj::Walk() {
    BeginWalk();
    moved = 1;  // an elevator that carries him clears it during the object tests
    CollideWithObjects();
    if (dying == 1) {  // a needle
        Defeated();
        return;
    }
    if (AtMapEdge(6.0f)) blocked = 1;
    if (moveState == 4) {  // a spring: the launch starts next frame
        moveState = 0;
        spring = 1;
        return;
    }
    FinishWalk();
    // Without this, he would keep the vertical speed and falling state he had before the elevator
    // carried him.
    if (!moved) {
        vy = 0.0f;
        moveState = 0;
        counter = 0;
    }
}

// Rises 42 pixels over counter 0 to 20, then sinks 60 over 21 to 60 (2 on odd counts, 1 on even),
// 80 over 61 to 100 and 120 over 101 to 140.
void CSorvinObj::Defeated() {
    if (counter < 21) {
        y -= 2.0f;
    } else if (counter <= 60) {
        y += (counter % 2 != 0) ? 2.0f : 1.0f;
    } else if (counter <= 100) {
        y += 2.0f;
    } else if (counter <= 140) {
        y += 3.0f;
    } else {
        active = 0;
        dying = 0;
    }
    ++counter;
}

void CSorvinObj::ChooseCell() {
    // Example: frame 2 reads table value 2, so walking right takes srcX 160 on row 160.
    const float cell = float(frameTable[std::size_t(frame)]);
    const bool odd = frameTable[std::size_t(frame)] % 2 != 0;
    if (dying == 1) {
        srcX = odd ? kCell : 0.0f;
        srcY = 480.0f;
    } else if (moveState == 2) {
        srcX = odd ? kCell : 0.0f;
        srcY = 240.0f;
    } else if (direction == 5) {
        srcX = 240.0f;
        srcY = 160.0f;
    } else if (direction == 8) {
        srcX = 240.0f;
        srcY = 80.0f;
    } else if (direction == 6) {
        srcX = cell * kCell;
        srcY = 160.0f;
    } else {
        srcX = cell * kCell;
        srcY = 80.0f;
    }
}

void CSorvinObj::Draw() {
    if (!active) return;
    // One frame step every 7 draws, wrapping at 6, so only the first six table entries are used: a
    // full cycle takes 42 draws.
    if (View.StageRunning && moved && ++animCounter >= 7) {
        animCounter = 0;
        if (++frame >= 6) frame = 0;
    }
    ChooseCell();
    StageCanvas& canvas = StageCanvas::Current();
    const bool falling = moveState == 2;
    const bool walkingRight = direction == 6 && !falling;
    const float left = x - View.CameraX, top = y - View.CameraY;
    if (dying != 2) {
        // The 22-pixel shift applies only to a live Sorvin walking right.
        const float shift = walkingRight && dying == 0 ? 22.0f : 0.0f;
        canvas.DrawRect(StageSheet::Partner, {left - shift, top, kCell, kCell}, {srcX, srcY, kCell, kCell});
        return;
    }

    // The meeting: its picture follows Nelet's goal counter.
    const int c = GameWorld::player ? GameWorld::player->counter : 0;
    // Nelet's counter below 30 shows the first cell, 30 to 49 the next, and 50 on the third.
    const float step = c < 30 ? 0.0f : c < 50 ? kCell : 2.0f * kCell;
    const StageRect src = Standing(direction) ? StageRect{srcX + step, srcY, kCell, kCell}
                                              : StageRect{step, srcY + 240.0f, kCell, kCell};
    canvas.DrawRect(StageSheet::Partner, {left - (walkingRight ? 22.0f : 0.0f), top, kCell, kCell}, src);
    if (c < 50) return;
    const float markX = left + (walkingRight ? 23.0f : direction == 5 ? 45.0f : 5.0f);
    // The mark rises one pixel per count, from top + 30 at count 50 to top - 39 at 119, then stays
    // at top - 40.
    const float markY = c < 120 ? top - float(c) + 80.0f : top - 40.0f;
    canvas.DrawRect(StageSheet::Partner, {markX, markY, 20.0f, 20.0f}, {320.0f, 0.0f, 20.0f, 20.0f});
}
