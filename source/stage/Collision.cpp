/*
 * Tests Nelet, enemies and map objects against each other with integer rectangles and reports
 * through the shared fields of HitResult. The reporting tests first clear side, landed, edge and
 * behind, then set side for a body meeting, landed for feet resting on something, edge for ground
 * under a step to either side, and behind for a one-pixel probe. Most boxes come from the proposed
 * positions nextX and nextY, so the caller reads the fields before keeping or refusing a move.
 * Contacts also act at once: they open doors, take keys and stars, press switches and springs,
 * kill on needles and lava, and end the stage. The enemy-side searches ask ObjectGrid and
 * EnemyGrid for nearby candidates.
 */
#include "source/stage/Collision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "source/stage/ChangingBlocks.h"
#include "source/stage/EnemyGrid.h"
#include "source/stage/GameWorld.h"
#include "source/stage/ObjectGrid.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"

namespace {

namespace K = ObjectKind;

StageServices& Scene() { return StageServices::Current(); }

// HitCoord truncates each corner toward zero, so 12.9 becomes 12 and -0.5 becomes 0.
HitRect Rect(float left, float top, float right, float bottom) {
    return {HitCoord(left), HitCoord(top), HitCoord(right), HitCoord(bottom)};
}

// An object's own rectangle.
HitRect WholeBox(const CBase_Object& o) { return Rect(o.x, o.y, o.x + float(o.width), o.y + float(o.height)); }

// An object's rectangle with its top edge moved down by shift (up when negative).
HitRect WithTopShifted(const CBase_Object& o, float shift) {
    return Rect(o.x, o.y + shift, o.x + float(o.width), o.y + float(o.height));
}

// The vertical line x = at from top to bottom.
HitRect VerticalLine(float at, float top, float bottom) { return Rect(at, top, at, bottom); }

bool Meets(const HitRect& a, const HitRect& b) { return HitResult::RectOverlap(a, b); }

// 6, 4 or 5 by the sign of a horizontal speed.
int SideBySpeed(float vx) { return vx > 0.0f ? 6 : vx < 0.0f ? 4 : 5; }

bool IsNeedle(int kind) { return kind == K::Needle || kind == K::SorvinNeedle; }
bool IsCrumbling(int kind) { return kind == K::CrumblingBlockL || kind == K::CrumblingBlockS; }
bool IsSwitch(int kind) { return kind == K::Switch || kind == K::PoisonSwitch; }

// The top of Nelet's upper body: 21 pixels below her box's top, 3 while small.
float BodyTop(const CPlayer& p, float y) { return y + (p.small ? 3.0f : 21.0f); }
// The top used by the standing, catching and embedded boxes: 21 below, 1 while small.
float StandTop(const CPlayer& p, float y) { return y + (p.small ? 1.0f : 21.0f); }

// Taken from the proposed position and narrowed by one walk speed on each side. With width 40 and
// speed 2 it spans nextX + 2 to nextX + 38.
HitRect ObjectBodyBox(const CPlayer& p) {
    const float s = p.walkSpeed;
    return Rect(p.nextX + s, BodyTop(p, p.nextY), p.nextX + float(p.width) - s, p.nextY + float(p.height));
}

// Against enemies her body is 10 pixels in on each side, whatever her speed.
HitRect EnemyBodyBox(const CPlayer& p) {
    return Rect(p.nextX + 10.0f, BodyTop(p, p.nextY), p.nextX + float(p.width) - 10.0f, p.nextY + float(p.height));
}

// The body box lowered by the feet margin (2 pixels, 6 during a spring launch; needles 2 with
// both sides 10 pixels inward), moved sideways by dx.
HitRect FeetBox(const CPlayer& p, int objectKind, float dx) {
    // Example: with walk speed 2 on a needle the inset is 12, so a Nelet 40 pixels wide spans
    // nextX + dx + 12 to nextX + dx + 28 and reaches 2 pixels below her feet.
    const bool needle = IsNeedle(objectKind);
    const float inset = p.walkSpeed + (needle ? 10.0f : 0.0f);
    const float margin = p.spring && !needle ? 6.0f : 2.0f;
    const float nx = p.nextX + dx;
    return Rect(nx + inset, BodyTop(p, p.nextY), nx + float(p.width) - inset, p.nextY + float(p.height) + margin);
}

// Her upper part: the rectangle is upside down, so an object meets it only when it spans her
// from above y down to below the head line.
HitRect HeadBox(const CPlayer& p) {
    const float s = p.walkSpeed;
    return Rect(p.x + s, StandTop(p, p.y), p.x + float(p.width) - s, p.y);
}

// The object's rectangle as Nelet's own test sees it.
HitRect PlayerObjectBox(CBase_Object& o) {
    const float ox = o.x, oy = o.y, ow = float(o.width), oh = float(o.height);
    switch (o.kind) {
        case K::Key:
        case K::Star: return Rect(ox + 15.0f, oy + 15.0f, ox + 25.0f, oy + 25.0f);
        case K::Goal: return VerticalLine(ox + 40.0f, oy + 20.0f, oy + oh);
        case K::Needle:
        case K::SorvinNeedle:
            switch (o.GetVariant()) {  // the direction its points face
                case 2: return Rect(ox + 15.0f, oy, ox + ow - 15.0f, oy + oh - 10.0f);
                case 4: return Rect(ox + 10.0f, oy + 10.0f, ox + ow - 15.0f, oy + oh - 10.0f);
                case 6: return Rect(ox + 15.0f, oy, ox + ow - 15.0f, oy + oh - 2.0f);
                case 8: return Rect(ox + 15.0f, oy + 5.0f, ox + ow - 10.0f, oy + oh - 2.0f);
                default: return WholeBox(o);
            }
        case K::Brisqa:
        case K::BrisqaVariant:
        case K::BrisqaSecondVariant: return Rect(ox, oy + 35.0f, ox + ow, oy + 35.0f);
        case K::Axe: return Rect(ox, oy, ox + 40.0f, oy + 40.0f);
        case K::Bridge: return Rect(ox, oy, ox + 640.0f - 10.0f * float(o.GetVariant()), oy + 40.0f);
        default: return WholeBox(o);
    }
}

// The object's rectangle as an enemy sees it: the bridge and the axe as for Nelet, a needle of
// kind 75 by its direction against Sorvin, every other object whole.
HitRect EnemyObjectBox(const CEnemyBASE& e, CBase_Object& o) {
    if (o.kind == K::Bridge || o.kind == K::Axe) return PlayerObjectBox(o);
    if (o.kind == K::SorvinNeedle && e.kind == K::Sorvin) return PlayerObjectBox(o);
    return WholeBox(o);
}

// The enemy's body in its object test, from its proposed position.
HitRect EnemyObjectBody(const CEnemyBASE& e) {
    const float nx = e.nextX, ny = e.nextY, ew = float(e.width), eh = float(e.height);
    // The bottom stays at the current y, so only the feet box tests a vertical move. Sorvin's top
    // also stays at the current y, a fairy's bottom follows nextY, and Brisqa gets its own box
    // from the proposed position.
    HitRect body = Rect(nx + 3.0f, ny + 3.0f, nx + ew - 3.0f, e.y + eh);
    if (e.kind == K::Sorvin) body.top = HitCoord(e.y + 21.0f);
    if (e.kind == K::Fairy) body.bottom = HitCoord(ny + eh);
    if (K::IsBrisqa(e.kind)) body = Rect(nx + 6.0f, ny + 20.0f, nx + ew - 6.0f, ny + eh - 2.0f);
    return body;
}

// The body reaching 2 pixels below the proposed feet.
HitRect EnemyObjectFeet(const CEnemyBASE& e, HitRect body) {
    body.bottom = HitCoord(e.nextY + float(e.height) + 2.0f);
    return body;
}

void ReachGoal(CPlayer& p) {
    // While either Istrel boss flag is set, the goal counts as a boss knock-out and the boss score
    // is computed in place of the plain goal.
    if (Scene().BossFlag(K::Istrel) || Scene().BossFlag(K::IstrelVariant)) {
        p.bossKO = 1;
        Scene().ComputeBossScore();
    } else {
        p.goal = 1;
    }
}

// A door of a colour Nelet holds a key of opens and takes the key. Returns false when she has
// none (a colour without keys never opens).
bool OpenDoor(CPlayer& p, CBase_Object& door) {
    // KeyCount gives no counter for an unknown colour, and that is treated like an empty one.
    int* keys = p.KeyCount(door.GetVariant());
    if (!keys || *keys <= 0) return false;
    --*keys;
    Scene().PlaySe(SoundId::DoorOpened);
    door.state = 0;
    return true;
}

void TakeStar(CPlayer& p, CBase_Object& star) {
    star.state = 0;
    ++p.starsGot;
    Scene().PlaySe(SoundId::StarTaken);
}

// A key of an unknown colour vanishes without counting.
void TakeKey(CPlayer& p, CBase_Object& key) {
    if (int* keys = p.KeyCount(key.GetVariant())) {
        ++*keys;
        Scene().PlaySe(SoundId::KeyTaken);
    }
    key.state = 0;
}

void TouchCrystal(CBase_Object& crystal) {
    crystal.Touch(SignalCode::TouchByNelet);
    Scene().PlaySe(SoundId::CrystalTouched);
}

// Nelet's centre strip, one walk speed either side of 20 pixels from her left edge, against the
// vertical line 20 pixels from the object's left edge.
bool CentreStripMeets(const CPlayer& p, const CBase_Object& o, const HitRect& feet) {
    const float centre = p.nextX + 20.0f;
    const HitRect strip{HitCoord(centre - p.walkSpeed), feet.top, HitCoord(centre + p.walkSpeed), feet.bottom};
    return Meets(strip, VerticalLine(o.x + 20.0f, o.y, o.y + float(o.height)));
}

// Nelet or Sorvin on a spring: it stands on the spring's column with its jump pending.
template <class Body>
void LaunchFromSpring(Body& body, CBase_Object& spring) {
    // Nelet and Sorvin share this through members of the same names. The body snaps to the
    // spring's x and keeps its proposed y, and moveState 4 with counter 0 starts the launch.
    Scene().PlaySe(SoundId::SpringLaunch);
    body.spring = 1;
    body.counter = 0;
    body.moveState = 4;
    body.nextX = body.x = spring.x;
    body.y = body.nextY;
    spring.Signal(SignalCode::Press);
}

// The feet contact of Nelet's object test. Returns false when the contact ended the test.
bool PlayerFeetContact(CPlayer& p, CBase_Object& o, const HitRect& feet) {
    // The body test sets side just before this runs. A contact that already met the object from
    // the side works no crumbling block, switch or spring.
    const bool noSide = HitResult::side == 0;
    const bool comingDown = p.moveState == 2 || p.vy > 0.0f;
    const bool pausing = p.moveState == 3;
    switch (o.kind) {
        case K::Axe: o.Signal(SignalCode::Press); return true;
        case K::Door:
            // The door returns before the landing at the end either way. If it opens it is no
            // ground; if it stays locked it becomes ground right here.
            if (!OpenDoor(p, o)) HitResult::landed = 2;
            return true;
        case K::Needle:
        case K::SorvinNeedle:
        // Returning false makes the caller skip the edge probes, since she is dead.
        case K::Lava: p.Die(); return false;
        // Collected items return before landed is set, so they are never ground.
        case K::Star: TakeStar(p, o); return true;
        case K::Key: TakeKey(p, o); return true;
        case K::Crystal: TouchCrystal(o); return true;
        case K::CrumblingBlockL:
        case K::CrumblingBlockS:
            if (noSide) {
                const float s = p.walkSpeed;
                // Only a strip five walk speeds in from each side presses the block. A foot edge
                // grazing it does not, and neither does pausing in moveState 3 or being small.
                const HitRect narrow{HitCoord(p.nextX + 5.0f * s), feet.top,
                                     HitCoord(p.nextX + float(p.width) - 5.0f * s), feet.bottom};
                if (Meets(narrow, WholeBox(o)) && !pausing && !p.small) o.Signal(SignalCode::Press);
            }
            break;
        case K::Switch:
        case K::PoisonSwitch:
            if (noSide) {
                // Coming down onto a switch presses it from above at once. Otherwise only her
                // centre strip over its middle line presses it.
                if (comingDown)
                    o.Signal(SignalCode::PressFromAbove);
                else if (CentreStripMeets(p, o, feet) && !pausing)
                    o.Signal(SignalCode::Press);
            }
            break;
        case K::FennilSwitch:
            // Only a ready switch (GetVariant 0, its use) reacts; a used one is plain ground.
            if (noSide && o.GetVariant() == 0 && (comingDown || (CentreStripMeets(p, o, feet) && !pausing))) {
                Scene().PlaySe(SoundId::KovviThrows);
                o.Touch(SignalCode::TouchByNelet);
            }
            break;
        case K::Spring:
            if (noSide && CentreStripMeets(p, o, feet) && !pausing) {
                // A spring of variant 0, or one already pressed, launches her. Any other spring is
                // told it refused her. Both kinds then get the release signal.
                if (o.GetVariant() == 0 || o.IsPressed() == 1)
                    LaunchFromSpring(p, o);
                else
                    o.Signal(SignalCode::SpringRefusedNelet);
                o.Signal(SignalCode::SpringReleased);
            }
            break;
        default: break;
    }
    // Every contact that gets this far counts as standing on the object.
    HitResult::landed = 2;
    return true;
}

// The enemy's box against Nelet as her own test sees it, and her box against it.
struct EnemyContactBoxes {
    HitRect enemy;
    HitRect player;
    float playerBottom;  // before truncation, for the feet test
};

EnemyContactBoxes PlayerEnemyBoxes(const CPlayer& p, const CEnemyBASE& e) {
    const float ex = e.nextX, ey = e.nextY, ew = float(e.width), eh = float(e.height);
    // playerBottom stays a float, so the feet test adds its 2 pixels before truncation.
    EnemyContactBoxes boxes{{}, EnemyBodyBox(p), p.nextY + float(p.height)};
    HitRect& player = boxes.player;
    if (e.kind == K::Mushroom) {
        if (e.moveState == 2) {
            boxes.enemy = Rect(ex + 8.0f, ey + 15.0f, ex + 32.0f, ey + eh - 2.0f);
        } else {
            // Outside moveState 2 the mushroom is a vertical line and her box shrinks to the 2
            // pixels around her centre, so only her middle can meet it.
            player.left = HitCoord(p.nextX + 19.0f);
            player.right = HitCoord(p.nextX + 21.0f);
            boxes.enemy = VerticalLine(ex + 20.0f, ey + 15.0f, ey + eh - 2.0f);
        }
    } else if (e.kind == K::Sorvin) {
        // Against Sorvin only a 10-pixel band of her counts: 30 to 40 below her top, or 0 to 20
        // while she is small.
        player.top = HitCoord(p.nextY + (p.small ? 0.0f : 30.0f));
        boxes.playerBottom = p.nextY + (p.small ? 20.0f : 40.0f);
        player.bottom = HitCoord(boxes.playerBottom);
        if (e.moveState == 2) {
            boxes.enemy = Rect(ex + 16.0f, ey + 30.0f, ex + 40.0f, ey + 40.0f);
        } else {
            // The line's x follows his direction: 8 pixels in for directions 4 and 8, 55 for 5,
            // and 40 for any other.
            const float c = (e.direction == 4 || e.direction == 8) ? ex + 8.0f
                            : e.direction == 5                    ? ex + 55.0f
                                                                  : ex + 40.0f;
            boxes.enemy = VerticalLine(c, ey + 30.0f, ey + 50.0f);
        }
    } else if (K::IsBrisqa(e.kind)) {
        // Brisqa's box stops 22 pixels above its bottom while she is big and 2 pixels above it
        // while she is small.
        boxes.enemy = Rect(ex + 6.0f, ey + 20.0f, ex + ew - 6.0f, p.small ? ey + eh - 2.0f : ey + eh - 22.0f);
    } else if (e.kind == K::Charm) {
        boxes.enemy = Rect(ex + 10.0f, ey + 10.0f, ex + 30.0f, ey + 30.0f);
    } else {
        boxes.enemy = Rect(ex + 6.0f, ey + 6.0f, ex + ew - 6.0f, ey + eh - 2.0f);
    }
    return boxes;
}

// Nelet meets Sorvin: the stage is reached, and he turns to greet her.
void MeetSorvin(CPlayer& p, CEnemyBASE& sorvin) {
    ReachGoal(p);
    p.counter = 0;
    // dying 2 keeps him out of the dying == 0 check in HitPlayerEnemy, so the meeting happens
    // once.
    sorvin.dying = 2;
    if (sorvin.moveState != 2) {
        // If he faces 5 and she faces 6, or he faces 8 and she faces 4, his direction swaps and he
        // shifts 50 pixels. This only happens outside moveState 2.
        if (sorvin.direction == 5 && p.direction == 6) {
            sorvin.direction = 8;
            sorvin.x += 50.0f;
            sorvin.nextX += 50.0f;
        } else if (sorvin.direction == 8 && p.direction == 4) {
            sorvin.direction = 5;
            sorvin.x -= 50.0f;
            sorvin.nextX -= 50.0f;
        }
    }
    sorvin.moveState = 0;
    // While she is big he is set to her height if he has not moved or is moving vertically.
    if (!p.small && (sorvin.moved == 0 || sorvin.vy != 0.0f)) sorvin.y = sorvin.nextY = p.y;
    Scene().StopSe(SoundId::Music);
    Scene().PlaySe(SoundId::Clear);
}

bool IsElevatorRider(const CEnemyBASE& e) { return e.kind == K::Sorvin || K::IsTeskel(e.kind); }

// The centre strip of a body walking right (x + 18 to x + 18 + s) or left (x + 18 - s to
// x + 18), against the same strip of the elevator, over the body's height from y + 21.
bool CentreStripOnElevator(float x, float y, float h, float s, bool walkingRight, const CBase_Object& elevator) {
    // Example: walking right at speed 2 the strip is x + 18 to x + 20, and walking left it is x +
    // 16 to x + 18. The lift uses the same offsets from its own x.
    const float from = walkingRight ? 18.0f : 18.0f - s;
    const float to = walkingRight ? 18.0f + s : 18.0f;
    // Uses the current x and y, not the proposed ones, and reaches 1 pixel below the feet.
    const HitRect body = Rect(x + from, y + 21.0f, x + to, y + h + 1.0f);
    const HitRect lift = Rect(elevator.x + from, elevator.y, elevator.x + to, elevator.y + float(elevator.height));
    return Meets(body, lift);
}

void BeatTeskel(CEnemyBASE& teskel, CBase_Object& creature) {
    teskel.dying = 1;
    teskel.animCounter = teskel.frame = teskel.counter = 0;
    Scene().PlaySe(SoundId::CreatureHit);
    Scene().PlaySe(SoundId::Clear);
    Scene().StopSe(SoundId::Music);
    creature.Signal(SignalCode::Press);
    // Teskel's knock-out starts 150 frames into its count, unlike the other bosses'.
    if (CPlayer* p = GameWorld::player.get()) p->BeginBossKnockOut(150);
    Scene().ComputeBossScore();
}

void SorvinOnNeedle(CEnemyBASE& sorvin) {
    sorvin.counter = 0;
    sorvin.dying = 1;
    Scene().PlaySe(SoundId::Death);
}

void LaunchSorvin(CEnemyBASE& sorvin, CBase_Object& spring) {
    LaunchFromSpring(sorvin, spring);
    spring.Signal(SignalCode::SpringPressed);
}

// The feet contact of the enemy-object test. Returns false when the contact ended the test.
bool EnemyFeetContact(CEnemyBASE& e, CBase_Object& o, const HitRect& feet) {
    const bool noSide = HitResult::side == 0;
    const bool sorvin = e.kind == K::Sorvin;
    const float v = e.walkSpeed;
    const HitRect point{HitCoord(e.nextX + 20.0f + v), feet.top, HitCoord(e.nextX + 20.0f + v), feet.bottom};
    const auto lineAt = [&](float offset) { return VerticalLine(o.x + offset, o.y, o.y + float(o.height)); };
    // Only Sorvin works crumbling blocks, switches and springs, and only with no side contact. His
    // crumbling strip is 22 pixels plus five walk speeds in from each side.
    if (noSide && sorvin && IsCrumbling(o.kind)) {
        const HitRect narrow{HitCoord(e.nextX + 22.0f + 5.0f * v), feet.top,
                             HitCoord(e.nextX + float(e.width) - 22.0f - 5.0f * v), feet.bottom};
        if (Meets(narrow, WholeBox(o))) o.Signal(SignalCode::Press);
    } else if (noSide && sorvin && IsSwitch(o.kind)) {
        if (Meets(point, lineAt(20.0f))) o.Signal(SignalCode::Press);
    } else if (noSide && sorvin && o.kind == K::Spring && e.moveState != 3) {
        const HitRect strip{HitCoord(e.nextX + 20.0f - v), feet.top, HitCoord(e.nextX + 20.0f + v), feet.bottom};
        if (Meets(strip, lineAt(20.0f))) {
            // A spring of variant 0, or one not pressed, launches him. A pressed spring of any
            // other variant refuses him.
            if (o.GetVariant() != 0 && o.IsPressed() != 0)
                o.Signal(SignalCode::SpringRefusedSorvin);
            else
                LaunchSorvin(e, o);
        }
    } else if (sorvin && o.kind == K::SorvinNeedle) {
        SorvinOnNeedle(e);
        return false;
    } else if (K::IsTeskel(e.kind) && o.kind == K::Creature) {
        if (Meets(point, lineAt(40.0f))) BeatTeskel(e, o);
    }
    HitResult::landed = 2;
    return true;
}

}  // namespace

// Inside the limits the cast truncates toward zero. NaN maps to 0, and anything past the float
// limit saturates to the int range, so the cast stays within int.
int HitCoord(float value) {
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (std::isnan(value)) return 0;
    if (value >= kMax) return std::numeric_limits<int>::max();
    if (value <= -kMax) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Takes the smallest and largest of all four edges, so an upside-down rectangle such as a head box
// comes out upright. Hull(head, head) is used to upright one for a grid query.
HitRect Hull(const HitRect& a, const HitRect& b) {
    return {std::min({a.left, a.right, b.left, b.right}), std::min({a.top, a.bottom, b.top, b.bottom}),
            std::max({a.left, a.right, b.left, b.right}), std::max({a.top, a.bottom, b.top, b.bottom})};
}

void HitResult::Clear() {
    side = landed = edge = 0;
    behind = 0;
}

// Edges are inclusive, so rectangles that only touch, and lines of zero width or height, still
// meet.
bool HitResult::RectOverlap(const HitRect& a, const HitRect& b) {
    return !(a.left > b.right || a.top > b.bottom || a.right < b.left || a.bottom < b.top);
}

void HitResult::TouchPlayerObject(CBase_Object& o) {
    Clear();
    CPlayer* player = GameWorld::player.get();
    if (!player || player->dead) return;
    CPlayer& p = *player;
    // Elevators have their own test, and rivers never collide with her.
    if (o.kind == K::Elevator) {
        CatchPlayerByElevator(o);
        return;
    }
    if (o.kind == K::River) return;

    const HitRect box = PlayerObjectBox(o);
    // The body test from her proposed position. Items act here, while a locked door or any other
    // object is a wall on the side given by the sign of her speed.
    if (Meets(ObjectBodyBox(p), box)) {
        switch (o.kind) {
            // Reaching the goal sets control to 1 and ends the test before any feet test.
            case K::Goal:
                ReachGoal(p);
                p.counter = 0;
                p.control = 1;
                Scene().StopSe(SoundId::Music);
                Scene().PlaySe(SoundId::Clear);
                return;
            case K::Axe: o.Signal(SignalCode::Press); break;
            case K::Door:
                // A locked door is a wall whichever way she walks into it.
                if (!OpenDoor(p, o)) side = p.vx > 0.0f ? 6 : 4;
                break;
            case K::Needle:
            case K::SorvinNeedle:
            case K::Lava: p.Die(); return;
            case K::Star: TakeStar(p, o); break;
            case K::Key: TakeKey(p, o); break;
            case K::Crystal: TouchCrystal(o); break;
            default: side = SideBySpeed(p.vx); break;
        }
    }
    // An object opened or collected just now, or any already gone, gets no feet or edge test, and
    // the goal never does.
    if (o.state == 0 || o.kind == K::Goal) return;

    const HitRect feet = FeetBox(p, o.kind, 0.0f);
    if (Meets(feet, box) && !PlayerFeetContact(p, o, feet)) return;

    // The edge probes repeat the feet box one walk speed to the left and to the right. edge is 4
    // when only the left probe meets, 6 when only the right one does, and 5 when both do.
    if (Meets(FeetBox(p, o.kind, -p.walkSpeed), box)) edge = 4;
    if (Meets(FeetBox(p, o.kind, p.walkSpeed), box)) edge = edge == 4 ? 5 : 6;
}

void HitResult::HitPlayerEnemy(CEnemyBASE& e) {
    Clear();
    CPlayer* player = GameWorld::player.get();
    if (!player || player->dead || e.active == 0) return;
    CPlayer& p = *player;

    // A live Sorvin (dying 0) ends the test in a meeting. Any other enemy is a wall on the side
    // given by her speed.
    EnemyContactBoxes boxes = PlayerEnemyBoxes(p, e);
    if (Meets(boxes.player, boxes.enemy)) {
        if (e.kind == K::Sorvin && e.dying == 0) {
            MeetSorvin(p, e);
            return;
        }
        side = SideBySpeed(p.vx);
    }
    // For the feet test Brisqa's box takes its whole height, 6 pixels in from each side, so she
    // can stand on top of it.
    if (K::IsBrisqa(e.kind))
        boxes.enemy = Rect(e.nextX + 6.0f, e.nextY, e.nextX + float(e.width) - 6.0f, e.nextY + float(e.height));
    HitRect feet = boxes.player;
    feet.bottom = HitCoord(boxes.playerBottom + 2.0f);
    // She lands on the enemy only when there was no side contact.
    if (side == 0 && Meets(feet, boxes.enemy)) landed = 2;
}

void HitResult::HitEnemyPlayer(CEnemyBASE& e) {
    Clear();
    CPlayer* player = GameWorld::player.get();
    if (!player || player->dead || e.active == 0) return;
    CPlayer& p = *player;

    const float ex = e.nextX, ey = e.nextY;
    HitRect mine = EnemyBodyBox(p);
    HitRect theirs;
    // Here the mushroom is always a line, whatever its moveState. Every other enemy is a box 6
    // pixels in from its sides.
    if (e.kind == K::Mushroom) {
        mine.left = HitCoord(p.nextX + 19.0f);
        mine.right = HitCoord(p.nextX + 21.0f);
        theirs = VerticalLine(ex + 20.0f, ey + 15.0f, ey + float(e.height) - 2.0f);
    } else {
        theirs = Rect(ex + 6.0f, ey + 6.0f, ex + float(e.width) - 6.0f, ey + float(e.height) - 2.0f);
    }
    if (Meets(mine, theirs)) side = SideBySpeed(p.vx);
    mine.bottom = HitCoord(p.nextY + float(p.height) + 2.0f);
    if (side == 0 && Meets(mine, theirs)) landed = 2;
}

void HitResult::HitCharmBoss(CEnemyBASE& charm, CEnemyBASE& boss) {
    Clear();
    if (charm.active == 0 || boss.active == 0) return;
    const float cx = charm.nextX, cy = charm.nextY;
    // A charm is the 20-pixel square inside its box. Any other kind uses its whole box.
    const HitRect charmBox = charm.kind == K::Charm
                                 ? Rect(cx + 10.0f, cy + 10.0f, cx + 30.0f, cy + 30.0f)
                                 : Rect(cx, cy, cx + float(charm.width), cy + float(charm.height));
    const bool fennil = boss.kind == K::Fennil || boss.kind == K::FennilVariant;
    // Both Fennil kinds are tested as 60 by 60 from their proposed corner, whatever their size;
    // side 1 reports the hit.
    const float bw = fennil ? 60.0f : float(boss.width), bh = fennil ? 60.0f : float(boss.height);
    if (Meets(charmBox, Rect(boss.nextX, boss.nextY, boss.nextX + bw, boss.nextY + bh))) side = 1;
}

void HitResult::CheckPlayerEmbedded() {
    CPlayer* player = GameWorld::player.get();
    if (!player || player->dead) return;
    CPlayer& p = *player;
    const HitRect head = HeadBox(p);
    // Scans every object, not only nearby ones. The first solid object reaching into her head
    // kills her.
    for (const auto& object : GameWorld::objects) {
        CBase_Object& o = *object;
        if (o.state != 1 || !Meets(head, WholeBox(o))) continue;
        // A door she holds a key for opens instead, and the check ends there.
        if (o.kind == K::Door) OpenDoor(p, o);
        if (o.state == 0) return;
        if (o.kind != K::Key && o.kind != K::Star && o.kind != K::Goal && o.kind != K::Elevator) {
            p.dead = 1;
            p.counter = 0;
            return;
        }
    }
}

bool HitResult::PlayerStandsOnSolid() {
    const CPlayer* player = GameWorld::player.get();
    if (!player) return false;
    const CPlayer& p = *player;
    // From her current position down to 2 pixels below her feet. Extending blocks and needles do
    // not count as holding her.
    const HitRect stand =
        Rect(p.x + p.walkSpeed, StandTop(p, p.y), p.x + float(p.width) - p.walkSpeed, p.y + float(p.height) + 2.0f);
    for (const auto& object : GameWorld::objects) {
        const CBase_Object& o = *object;
        if (o.state != 1 || o.solidity != 2 || o.kind == K::ExtendingBlock || IsNeedle(o.kind)) continue;
        if (Meets(stand, WholeBox(o))) return true;
    }
    return false;
}

void HitResult::CatchPlayerByElevator(CBase_Object& elevator) {
    Clear();
    CPlayer* player = GameWorld::player.get();
    if (!player || player->dead) return;
    CPlayer& p = *player;
    const float s = p.walkSpeed;
    const HitRect stand = Rect(p.nextX + s, StandTop(p, p.nextY), p.nextX + float(p.width) - s,
                               p.nextY + float(p.height) + 2.0f);
    // landed comes from the proposed position, while the ride that follows uses the current one.
    if (Meets(stand, WholeBox(elevator))) landed = 2;
    // She rides only when her centre strip is on the lift and she moved this frame. She is then
    // raised a pixel, snapped to its x, and her move is cleared.
    if (!CentreStripOnElevator(p.x, p.y, float(p.height), s, p.direction == 6, elevator) || !p.moved) return;
    p.y -= 1.0f;
    p.nextY = p.y;
    p.nextX = p.x = elevator.x;
    p.moved = 0;
    if (!p.bossKO) Scene().PlaySe(SoundId::Elevator);
    // Being lifted can push her head into a block, which kills her.
    CheckPlayerEmbedded();
}

void HitResult::CheckEnemyEmbedded(CEnemyBASE& e) {
    if (K::IsBrisqa(e.kind)) return;
    // Upside down like HeadBox, from y + 11 up to y. Hull(head, head) makes it upright for the
    // grid query.
    const HitRect head = Rect(e.nextX + 5.0f, e.y + 11.0f, e.nextX + float(e.width) - 5.0f, e.y);
    std::vector<std::uint32_t> near;
    ObjectGrid::Candidates(Hull(head, head), 0, near);
    for (const std::uint32_t index : near) {
        const CBase_Object& o = *GameWorld::objects[index];
        // Keys, stars and elevators are no walls: they are passed over, so that a live key
        // earlier in the list cannot save an enemy stuck inside a block.
        if (o.state != 1 || o.kind == K::Key || o.kind == K::Star || o.kind == K::Elevator) continue;
        if (Meets(head, WholeBox(o))) {
            e.active = 0;
            return;
        }
    }
}

bool HitResult::EnemyStandsOnSolid(CEnemyBASE& e) {
    // Current position, 3 pixels in from each side, down to 2 pixels below the feet. Each
    // candidate from index 0 on is checked.
    const HitRect stand = Rect(e.x + 3.0f, e.y + 3.0f, e.x + float(e.width) - 3.0f, e.y + float(e.height) + 2.0f);
    std::vector<std::uint32_t> near;
    ObjectGrid::Candidates(Hull(stand, stand), 0, near);
    for (const std::uint32_t index : near) {
        const CBase_Object& o = *GameWorld::objects[index];
        if (o.state != 1 || o.solidity != 2 || o.kind == K::ExtendingBlock) continue;
        if (Meets(stand, WholeBox(o))) return true;
    }
    return false;
}

void HitResult::NobiruBlockMovePlayer(CNobiruBlock& block) {
    CPlayer* player = GameWorld::player.get();
    if (!player || player->dead || block.wait > 0) return;
    CPlayer& p = *player;
    // Her box is from her current position. The block's box is from before this step, since the
    // block's Update calls this before it moves.
    const HitRect her =
        Rect(p.x + p.walkSpeed, StandTop(p, p.y), p.x + float(p.width) - p.walkSpeed, p.y + float(p.height));
    if (Meets(her, WholeBox(block))) {
        // A growing block that is more than a pixel into her pushes her up 3.
        if (block.growing && Meets(her, WithTopShifted(block, 1.0f))) p.y -= 3.0f;
    } else if (Meets(her, WithTopShifted(block, -2.0f))) {
        if (block.growing) {
            p.y -= 1.0f;
            CheckPlayerEmbedded();
        } else if (!PlayerStandsOnSolid()) {
            p.y += 1.0f;
            p.vy = 0.0f;
        }
    }
}

void HitResult::CatchEnemyByElevator(CEnemyBASE& e, CBase_Object& elevator) {
    Clear();
    // Only Sorvin and the Teskel kinds ride elevators.
    if (e.active == 0 || !IsElevatorRider(e)) return;
    const HitRect stand = Rect(e.nextX + 3.0f, e.nextY + 21.0f, e.nextX + float(e.width) - 3.0f,
                               e.nextY + float(e.height) + 2.0f);
    if (Meets(stand, WholeBox(elevator))) landed = 2;
    if (!CentreStripOnElevator(e.x, e.y, float(e.height), e.walkSpeed, e.direction == 6, elevator) || !e.moved)
        return;
    e.y -= 1.0f;
    e.nextY = e.y;
    e.moved = 0;
    e.nextX = e.x = elevator.x;
    const CPlayer* p = GameWorld::player.get();
    if (!p || !p->bossKO) Scene().PlaySe(SoundId::Elevator);
    CheckEnemyEmbedded(e);
}

void HitResult::NobiruBlockMoveEnemies(CNobiruBlock& block) {
    if (block.wait > 0) return;
    const HitRect whole = WholeBox(block), raised = WithTopShifted(block, -2.0f);
    // The grid is asked for enemies near both the block and the band 2 pixels above it. Knives and
    // charms are never moved.
    EnemyGrid::VisitEnemiesNear(Hull(whole, raised), [&](CEnemyBASE& e) {
        if (e.active == 0 || e.kind == K::Knife || e.kind == K::Charm) return;
        const HitRect box = EnemyPushBox(e);
        if (Meets(box, whole)) {
            // Brisqa is pushed 2 pixels instead of 3.
            if (block.growing && Meets(box, WithTopShifted(block, 1.0f))) e.y -= K::IsBrisqa(e.kind) ? 2.0f : 3.0f;
        } else if (Meets(box, raised)) {
            if (block.growing) {
                e.y -= 1.0f;
                CheckEnemyEmbedded(e);
            } else if (!EnemyStandsOnSolid(e)) {
                e.y += 1.0f;
                e.vy = 0.0f;
            }
        }
    });
}

HitRect HitResult::EnemyPushBox(const CEnemyBASE& e) {
    const float ew = float(e.width), eh = float(e.height);
    // Brisqa's box comes from its proposed position, 16 pixels in from its sides and 20 below its
    // top. Every other enemy's box comes from its current position.
    return K::IsBrisqa(e.kind) ? Rect(e.nextX + 16.0f, e.nextY + 20.0f, e.nextX + ew - 16.0f, e.nextY + eh)
                               : Rect(e.x + 3.0f, e.y + 1.0f, e.x + ew - 3.0f, e.y + eh);
}

HitRect HitResult::EnemyObjectReach(const CEnemyBASE& e) {
    const HitRect body = EnemyObjectBody(e);
    HitRect reach = Hull(body, EnemyObjectFeet(e, body));
    // The probe behind the feet lies one pixel to either side.
    if (reach.left > std::numeric_limits<int>::min()) --reach.left;
    if (reach.right < std::numeric_limits<int>::max()) ++reach.right;
    return reach;
}

HitRect HitResult::ObjectReach(CBase_Object& o) {
    const HitRect whole = WholeBox(o);
    // For these kinds the tested box differs from the object's own rectangle, so the two are
    // joined to cover either test. Hull also turns the result upright.
    if (o.kind == K::Bridge || o.kind == K::Axe || o.kind == K::SorvinNeedle) return Hull(whole, PlayerObjectBox(o));
    return Hull(whole, whole);
}

void HitResult::CollideEnemyObject(CEnemyBASE& e, CBase_Object& o) {
    Clear();
    if (o.kind == K::Lava) {
        // Lava matters only to GorvyFinal and BrisqaSecondVariant. Any other object needs solidity
        // 2 and a nonzero state.
        if (e.active == 0 || (e.kind != K::GorvyFinal && e.kind != K::BrisqaSecondVariant)) return;
    } else if (e.active == 0 || o.solidity != 2 || o.state == 0) {
        return;
    }

    const HitRect body = EnemyObjectBody(e);
    const HitRect box = EnemyObjectBox(e, o);

    if (Meets(body, box)) {
        if (o.kind == K::SorvinNeedle && e.kind == K::Sorvin) {
            SorvinOnNeedle(e);
            return;
        }
        if (o.kind == K::Elevator && IsElevatorRider(e)) {
            CatchEnemyByElevator(e, o);
            return;
        }
        // Every body meeting is reported as side 4, whatever the enemy's direction.
        side = 4;
    }

    const HitRect feet = EnemyObjectFeet(e, body);
    if (Meets(feet, box) && !EnemyFeetContact(e, o, feet)) return;

    // The feet box moved one pixel against the enemy's direction: left when it faces 6, right
    // otherwise.
    const HitRect probe{feet.left + (e.direction == 6 ? -1 : 1), feet.top, feet.right + (e.direction == 6 ? -1 : 1),
                        feet.bottom};
    if (Meets(probe, box)) behind = 1;
}
