/*
 * Runs Nelet's frame and draws her. Clicks on her turn her or stop her, the clock counts, and she
 * proposes a move. She is then tested against every live map object and enemy near the view.
 * Walls, map edges, springs, ledges and landing settle her state before the position is committed
 * and the camera follows. HitResult holds each contact's side and landed as shared state, read
 * right after each call. The one counter serves as the wall pause, the ledge pause, the spring
 * timeline, the push pause and the goal timeline, depending on state.
 */
#include "source/stage/Player.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/HazardsMovers.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

// The shared walk frame, 0 to 5, advanced only by CPlayer::Draw.
int PlayerWalkStep = 0;

namespace {

namespace K = ObjectKind;

// The value of Input.prev.st_l that counts as the button being held.
constexpr int kMouseHold = 3;

// Where the camera keeps her: 296 pixels from the view's left edge, 200 from its top.
constexpr float kFollowX = 296.0f;
constexpr float kFollowY = 200.0f;

StageServices& Scene() { return StageServices::Current(); }

// Only bodies near the view take part in her contacts: the open rectangle from 70 pixels left
// of and above the camera corner to 750 right of and 570 below it.
bool InCollisionWindow(float x, float y, int width, int height) {
    // With CameraX 100, a body at x 20 and 40 wide has right edge 60, which is -40 from the
    // camera, above -70, so it is inside.
    return x + float(width) - View.CameraX > -70.0f && x - View.CameraX < 750.0f &&
           y + float(height) - View.CameraY > -70.0f && y - View.CameraY < 570.0f;
}

// A bridge reaches 640 pixels from its cell, so it takes part while any of that span is near.
bool InWindow(const CBase_Object& o) {
    // A bridge counts by CBridge::kSpan rather than its own width.
    const int width = o.kind == K::Bridge ? CBridge::kSpan : o.width;
    return InCollisionWindow(o.x, o.y, width, o.height);
}
bool InWindow(const CEnemyBASE& e) { return InCollisionWindow(e.x, e.y, e.width, e.height); }

void FollowVertically(const CPlayer& p) {
    // She is followed downward by at most 2 pixels a frame while she is more than 200 below the
    // camera's top and CameraY + 380 is still short of the map height.
    if (p.y - View.CameraY > kFollowY && float(View.MapHeightPx) > View.CameraY + 380.0f) {
        for (int i = 0; i < 2 && p.y - View.CameraY > kFollowY && float(View.MapHeightPx) > View.CameraY + 380.0f; ++i)
            View.CameraY += 1.0f;
    } else {
        for (int i = 0; i < 2 && p.y - View.CameraY < kFollowY && View.CameraY > 0.0f; ++i) View.CameraY -= 1.0f;
    }
}

void Follow(const CPlayer& p) {
    // Horizontal follow moves at most three 0.5 steps, 1.5 pixels a frame, and stops once CameraX
    // + 640 reaches the map width.
    if (p.x - View.CameraX > kFollowX && float(View.MapWidthPx) > View.CameraX + 640.0f) {
        for (int i = 0; i < 3 && p.x - View.CameraX > kFollowX && float(View.MapWidthPx) > View.CameraX + 640.0f; ++i)
            View.CameraX += 0.5f;
    } else {
        for (int i = 0; i < 3 && p.x - View.CameraX < kFollowX && View.CameraX > 0.0f; ++i) View.CameraX -= 0.5f;
    }
    FollowVertically(p);
}

bool CursorOnHer(const CPlayer& p) {
    const float left = p.x - View.CameraX, top = p.y - View.CameraY;
    const float cx = float(Input.now.x), cy = float(Input.now.y);
    // The box is 44 wide and 78 tall, or 38 tall when small.
    return left <= cx && cx <= left + 44.0f && top <= cy && cy <= top + 78.0f - 40.0f * float(p.small);
}

bool FreshClickOnHer(const CPlayer& p) { return CursorOnHer(p) && Input.FreshLeftClick() && p.control; }

// Tests every map object near the view whose state is 1 or more; true when one reported
// landed.
bool AnyObjectLanded() {
    bool landed = false;
    for (const auto& object : GameWorld::objects) {
        if (object->state < 1 || !InWindow(*object)) continue;
        HitResult::TouchPlayerObject(*object);
        // Every object is tested even after one lands her, so each contact's own effects still
        // run.
        if (HitResult::landed == 2) landed = true;
    }
    return landed;
}

}  // namespace

// Every field goes back to its default by assigning a default-built player.
void CPlayer::Reset() { *this = CPlayer{}; }

bool CPlayer::SwitchFlag(int colour) const {
    // An out-of-range colour reads as false; SetSwitchFlag ignores it and KeyCount returns null
    // for it.
    return colour >= 0 && colour < kSwitchColours && switchFlags[std::size_t(colour)] != 0;
}

void CPlayer::SetSwitchFlag(int colour, bool on) {
    if (colour >= 0 && colour < kSwitchColours) switchFlags[std::size_t(colour)] = on ? 1 : 0;
}

int* CPlayer::KeyCount(int colour) {
    return colour >= 0 && colour < kKeyColours ? &keys[std::size_t(colour)] : nullptr;
}

void CPlayer::TurnAround() {
    Scene().PlaySe(SoundId::ClickTurn);
    vx = -vx;
    // With a direction other than 4 or 6, only vx is reversed.
    if (direction == 6) {
        direction = 4;
        facing = 1;
    } else if (direction == 4) {
        direction = 6;
        facing = 0;
    }
}

void CPlayer::BeginBossKnockOut(int startCounter) {
    bossKO = 1;
    counter = startCounter;
    moveState = 0;
    landed = 0;
}

void CPlayer::Die() {
    counter = 0;
    dead = 1;
    control = 1;
    Scene().PlaySe(SoundId::Death);
}

void CPlayer::SetSmall(bool becomeSmall) {
    small = becomeSmall ? 1 : 0;
    height = becomeSmall ? 38 : 78;
    // Shrinking from 78 to 38 moves her down 40, so her feet stay at the same height; growing
    // moves her up 40.
    const float shift = becomeSmall ? 40.0f : -40.0f;
    y += shift;
    nextY += shift;
}

namespace {

// The frame of the ledge probe: a fresh click on her while she pauses at a ledge looks one walk
// speed back for firm ground and, finding it, sends her back the way she came.
void LedgeProbe(CPlayer& p) {
    // With direction 6 and walk speed 2, the probe looks 2 pixels to the left.
    const float back = p.direction == 6 ? -p.walkSpeed : p.direction == 4 ? p.walkSpeed : 0.0f;
    p.nextX += back;
    for (const auto& object : GameWorld::objects) {
        CBase_Object& o = *object;
        if (o.state < 1 || !InWindow(o)) continue;
        HitResult::TouchPlayerObject(o);
        if (HitResult::landed == 2 && HitResult::side == 0) {
            p.turnBack = 1;
            // A switch that holds her up under the probe is sent the hold signal.
            if (o.kind == K::Switch || o.kind == K::PoisonSwitch) o.Touch(SignalCode::Hold);
        }
    }
    for (const auto& enemy : GameWorld::enemies) {
        CEnemyBASE& e = *enemy;
        if (e.active == 0 || !InWindow(e)) continue;
        HitResult::HitPlayerEnemy(e);
        // Among enemies, only a Brisqa counts as ground for the probe.
        if (K::IsBrisqa(e.kind) && HitResult::landed == 2 && HitResult::side == 0) p.turnBack = 1;
    }
    if (p.turnBack) {
        p.vy = 0.0f;
        p.moveState = 0;
        p.turnBack = 0;
        p.counter = 0;
        p.TurnAround();
    } else {
        // Without ground, the probed offset is given back.
        p.nextX -= back;
    }
}

// Brisqa pushes her back against her walking direction.
void PushBack(CPlayer& p, float distance) {
    p.x += p.direction == 6 ? -distance : distance;
    p.nextX = p.x;
}

// What a contact with one enemy does to her and to it, by its contact class.
void ApplyEnemyContact(CPlayer& p, CEnemyBASE& e) {
    namespace C = ContactClass;
    const int contact = e.contactClass;
    // An enemy counts as Brisqa by contact class or by either variant kind.
    const bool brisqa = contact == C::Brisqa || e.kind == K::BrisqaVariant || e.kind == K::BrisqaSecondVariant;
    const bool reportedLanded = HitResult::landed == 2;
    const bool sideContact = HitResult::side == 6 || HitResult::side == 4;

    const auto mushroom = [&]() {
        e.active = 0;
        if (contact == C::ShrinkMushroom && !p.small) {
            Scene().PlaySe(SoundId::Shrink);
            p.SetSmall(true);
        } else if (contact == C::GrowMushroom && p.small) {
            Scene().PlaySe(SoundId::Grow);
            p.SetSmall(false);
        }
    };

    // Standing on a Brisqa counts as landing. The first landing while falling stops vy, commits y
    // and restores her walking speed.
    if (brisqa && reportedLanded) {
        p.landed = 1;
        if (p.vy > 0.0f) {
            p.vy = 0.0f;
            p.y = p.nextY;
            p.vx = p.WalkVelocity();
        }
    } else if (reportedLanded && p.moveState == 2) {
        switch (contact) {
            case C::ShrinkMushroom:
            case C::GrowMushroom: mushroom(); break;
            case C::StompableWalker:
                e.active = 0;
                Scene().PlaySe(SoundId::Stomp);
                break;
            case C::Kovvi:
            case C::KovviVariant:
                if (p.blocked) break;  // turning at a wall is no hit
                // Each stomp costs one hp. At 0 the boss score is computed, the music stops, the
                // Kovvi starts dying and her knock-out begins. Otherwise it pauses 60 frames.
                if (--e.hp <= 0) {
                    Scene().ComputeBossScore();
                    Scene().PlaySe(SoundId::Clear);
                    Scene().StopSe(SoundId::Music);
                    e.dying = 1;
                    e.blocked = 1;
                    e.landed = 0;
                    e.counter = 0;
                    p.BeginBossKnockOut();
                } else {
                    Scene().PlaySe(SoundId::Stomp);
                    e.landed = 0;
                    e.blocked = 1;
                    e.counter = 60;
                }
                break;
            case C::KovviIce:
            case C::Teskel:
            case C::TeskelVariant: p.Die(); break;
            default: break;
        }
    } else if (sideContact && e.active != 0) {
        switch (contact) {
            case C::ShrinkMushroom:
            case C::GrowMushroom: mushroom(); break;
            case C::Walker:
            case C::StompableWalker:
            case C::KovviIce:
            case C::Orb:
            case C::Charm:
            case C::Teskel:
            case C::TeskelVariant: p.Die(); break;
            case C::Knife:
                if (e.active == 1) p.Die();  // a knife of active value 2 is harmless
                break;
            case C::Brisqa:
            case C::BrisqaVariant:
            case C::BrisqaSecondVariant:
                // A Brisqa moving vertically does nothing. If she is also reported landed, only
                // the sound plays.
                if (e.vy != 0.0f) break;
                Scene().PlaySe(SoundId::WallTurn);
                if (reportedLanded) break;
                p.walking = 0;
                // A first push moves her back 2 walk speeds, and the Brisqa takes her direction
                // for 20 frames. A push during either pause moves her back 4.
                if (e.counter == 0 && p.counter == 0) {
                    PushBack(p, 2.0f * p.walkSpeed);
                    p.counter = 10;
                    e.counter = 20;
                    e.direction = p.direction;
                } else {
                    p.counter = 10;
                    PushBack(p, 4.0f * p.walkSpeed);
                }
                break;
            default: break;
        }
    }
}

}  // namespace

void CPlayer::Update() {
    // 1. A click during a pause after a wall turn or a push turns her again.
    if (counter != 0 && !walking && moveState != 3 && FreshClickOnHer(*this)) TurnAround();

    // 2. A spring launch runs on its own timeline; the clock stands still meanwhile.
    if (spring) {
        if (FreshClickOnHer(*this)) TurnAround();
        // The launch sinks her 1 pixel a frame for counts 0 to 9 (10 pixels). It then lifts her 2
        // pixels a frame for counts 10 to 94 (85 frames, 170 pixels) and then checks for ground.
        if (counter >= 0 && counter <= 9) {
            ++counter;
            y += 1.0f;
            nextY += 1.0f;
        } else if (counter >= 10 && counter <= 94) {
            ++counter;
            y -= 2.0f;
            nextY = y;
            FollowVertically(*this);
        } else {
            counter = 0;
            spring = 0;
            // With no object under her at the end of the launch, she starts falling.
            if (!AnyObjectLanded()) {
                moveState = 2;
                Scene().PlaySe(SoundId::Fall);
            }
        }
        return;
    }

    // 3. Clicks on her.
    walking = moveState == 0 && counter == 0 ? 1 : 0;
    if (CursorOnHer(*this)) {
        // The order matters: during a pause the counter is non-zero, so a fresh click skips the
        // turn and, at a ledge (move state 3), runs the probe instead.
        if (Input.FreshLeftClick() && counter == 0 && control)
            TurnAround();
        else if (Input.prev.st_l == kMouseHold && Input.now.click_l && counter == 0 && moved && control)
            walking = 0;  // she stands while the button is held on her
        else if (moveState == 3 && Input.FreshLeftClick() && control)
            LedgeProbe(*this);
    }

    // 4. The clock.
    ++frameCount;
    // The clock ticks once every 60 frames and is frozen at the goal or a boss knock-out. Without
    // a limit, elapsed stops at 9999.
    if (!goal && !bossKO && frameCount >= 60) {
        frameCount = 0;
        if (hasLimit) {
            --timeLeft;
            ++elapsed;
        } else if (elapsed < 9999) {
            ++elapsed;
        }
    }
    if (hasLimit && timeLeft <= 0) Die();

    // 5.
    if (counter >= 1) --counter;
    blocked = 0;
    landed = 0;

    // 6. The proposal.
    if (walking && moved) nextX = x + vx;
    nextY = y + vy;
    // Moved is set to 1 before the object tests, so a 0 at step 14 means a test in this frame
    // cleared it.
    moved = 1;

    // 7. Map objects.
    for (const auto& object : GameWorld::objects) {
        if (object->state < 1 || !InWindow(*object)) continue;
        HitResult::TouchPlayerObject(*object);
        // Reaching the goal ends the frame at once, with no commit and no camera follow.
        if (goal) return;
        if (HitResult::landed == 2) {
            landed = 1;
            if (vy > 0.0f) {
                vy = 0.0f;
                vx = WalkVelocity();
            }
        }
        if (HitResult::side == 6 || HitResult::side == 4) blocked = 1;
    }

    // 8. Enemies.
    for (const auto& enemy : GameWorld::enemies) {
        if (enemy->active == 0 || !InWindow(*enemy)) continue;
        HitResult::HitPlayerEnemy(*enemy);
        ApplyEnemyContact(*this, *enemy);
    }

    // 9. Map edges.
    if (float(width) + nextX > float(View.MapWidthPx) + walkSpeed || (nextX < 0.0f && vx < 0.0f)) blocked = 1;

    // 10. Falling out of the map.
    if (float(height) + nextY > float(View.MapHeightPx) + 100.0f && landed == 0)
        Die();
    else if (nextY < -80.0f && moveState == 0)
        nextY = y;

    // 11. A spring caught her this frame: the launch starts next frame.
    if (moveState == 4) {
        moveState = 0;
        spring = 1;
        return;
    }

    // 12. A wall turns her after a short pause.
    if (blocked) {
        // A wall keeps her in place, pauses her 10 frames and reverses her direction and speed.
        counter = 10;
        nextX = x;
        Scene().PlaySe(SoundId::WallTurn);
        if (direction == 6) {
            facing = 1;
            direction = 4;
            vx = -walkSpeed;
        } else if (direction == 4) {
            facing = 0;
            direction = 6;
            vx = walkSpeed;
        }
    }

    // 13. Nothing under her: a pause at the ledge, then the fall.
    if (landed == 0 && moveState != 2) {
        x = nextX;
        if (moveState == 3 && counter == 0) {
            moveState = 2;
            Scene().PlaySe(SoundId::Fall);
        } else if (moveState != 3) {
            moveState = 3;
            counter = 60;
        }
    } else if (moveState == 2) {
        // While falling, her horizontal motion is frozen and vy is set to her fall speed.
        nextX = x;
        vy = fallSpeed;
    }

    // 14. Landing, or an elevator holding her.
    if ((landed && moveState != 0) || moved == 0) {
        vy = 0.0f;
        counter = 0;
        moveState = 0;
    }

    // 15.
    x = nextX;
    y = nextY;
    Follow(*this);
}

void CPlayer::Draw() {
    // Each walk frame lasts 7 draws, and the walk cycles through 6 frames.
    if (View.StageRunning && moved && ++animCounter == 7) {
        PlayerWalkStep = PlayerWalkStep + 1 >= 6 ? 0 : PlayerWalkStep + 1;
        animCounter = 0;
    }
    const std::size_t s = PlayerWalkStep >= 0 && PlayerWalkStep < 6 ? std::size_t(PlayerWalkStep) : 0;
    const float row = 80.0f * float(facing);

    float column;
    float top;
    if (moveState == 2 || spring) {
        // Falling or springing uses frameTable entries 8 to 13 on the row at y 160.
        column = 60.0f * float(frameTable[8 + s]);
        top = 160.0f;
    } else if (moveState == 3) {
        column = frameTable[s] >= 2 ? 60.0f : 0.0f;
        top = 240.0f + row;
    } else {
        column = 60.0f * float(frameTable[s]);
        top = row;
    }

    if (bossKO) {
        column = 0.0f;
        top = row;
    } else if (dead) {
        column = 120.0f;
        top = 320.0f;
    }

    if (goal) {
        if (counter == 100 && small) SetSmall(false);
        if (counter >= 120) {
            // The goal pose shows column 0, 60 or 120 for counters 120 to 139, 140 to 159 and 160
            // on, offset by 180 when she faces left.
            column = 180.0f * float(facing) + (counter < 140 ? 0.0f : counter < 160 ? 60.0f : 120.0f);
            top = 400.0f;
        } else {
            column = 0.0f;
        }
    }

    if (dollCaught == 1) {
        column = 0.0f;
        top = 160.0f;
    }

    // The 60-pixel-wide frame is drawn 6 pixels left of x; when small, the 80-pixel source is
    // drawn 40 tall.
    const StageRect dst{x - View.CameraX - 6.0f, y - View.CameraY, 60.0f, small ? 40.0f : 80.0f};
    StageCanvas::Current().DrawRect(StageSheet::Player, dst, StageRect{column, top, 60.0f, 80.0f});
}
