/*
 * Gives every map object its shared geometry and the click and standing tests built on it. Rect
 * and ScreenBox turn the object's position and size into a map rectangle and a screen rectangle.
 * The trap and stand tests read the current player from GameWorld::player and walk
 * GameWorld::enemies. Each builds a HitRect with Box and overlaps it with Rect. The clear boxes
 * come from proposed positions (nextX, nextY), but Nelet's stand box comes from her committed
 * position.
 */
#include "source/stage/MapObject.h"

#include "source/stage/Enemy.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Player.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"

namespace {

// Each float edge goes through HitCoord, so every box shares one coordinate type for
// HitResult::RectOverlap.
HitRect Box(float left, float top, float right, float bottom) {
    return {HitCoord(left), HitCoord(top), HitCoord(right), HitCoord(bottom)};
}

}  // namespace

HitRect CBase_Object::Rect() const { return Box(x, y, x + float(width), y + float(height)); }

HitRect CBase_Object::ReachFromNowOn() { return HitResult::ObjectReach(*this); }

StageRect CBase_Object::ScreenBox() const {
    return {x - View.CameraX, y - View.CameraY, float(width), float(height)};
}

bool CBase_Object::FreshObjectClick() const {
    const CPlayer* p = GameWorld::player.get();
    // With no player, a player without control, or no fresh click, the result is false before any
    // box is tested.
    if (!p || !p->control || !Input.FreshLeftClick()) return false;
    const StageRect box = ScreenBox();
    const float cx = float(Input.now.x), cy = float(Input.now.y);
    return box.x <= cx && cx <= box.x + box.w && box.y <= cy && cy <= box.y + box.h;
}

void CBase_Object::DrawChip(StageSheet sheet, float left, float top) const {
    StageCanvas::Current().DrawRect(sheet, ScreenBox(), {left, top, float(width), float(height)});
}

bool CBase_Object::ClickWouldTrapSomeone() const {
    const HitRect own = Rect();
    // Nelet is tested first; the enemies are only walked when she is clear.
    if (const CPlayer* p = GameWorld::player.get(); p && HitResult::RectOverlap(NeletClearBox(*p), own)) return true;
    return ClickWouldTrapEnemy();
}

bool CBase_Object::ClickWouldTrapEnemy() const {
    const HitRect own = Rect();
    for (const auto& enemy : GameWorld::enemies)
        if (EnemyRefusesClicks(*enemy) && HitResult::RectOverlap(EnemyClearBox(*enemy), own)) return true;
    return false;
}

bool CBase_Object::StoodOn(SorvinInset inset) const {
    const HitRect own = Rect();
    if (const CPlayer* p = GameWorld::player.get(); p && HitResult::RectOverlap(NeletStandBox(*p), own)) return true;
    for (const auto& enemy : GameWorld::enemies) {
        // A Sorvin that a needle has thrown off the stage, or that has left the game, stands
        // on nothing.
        if (enemy->kind != ObjectKind::Sorvin || enemy->active == 0 || enemy->dying == 1) continue;
        // With a walk speed of 2, WalkSpeed narrows the box by 2 at each side; Three narrows it by
        // 3 whatever his speed.
        const float by = inset == SorvinInset::Three ? 3.0f : enemy->walkSpeed;
        if (HitResult::RectOverlap(SorvinStandBox(*enemy, by), own)) return true;
    }
    return false;
}

HitRect NeletClearBox(const CPlayer& p) {
    const float s = p.walkSpeed;
    // While she falls (vy > 0), her box reaches 2 pixels below her feet, so a block clicked just
    // under her counts as trapping her.
    const float below = p.vy > 0.0f ? 2.0f : 0.0f;
    return Box(p.nextX + s, p.nextY + 1.0f, p.nextX + float(p.width) - s, p.nextY + float(p.height) + below);
}

HitRect EnemyClearBox(const CEnemyBASE& e) {
    const bool brisqa = ObjectKind::IsBrisqa(e.kind);
    // A Brisqa's box is narrowed by 14 at each side, any other enemy's by 4. For example, an
    // 80-wide Brisqa at nextX 100 gives left 114 and right 166.
    const float side = brisqa ? 14.0f : 4.0f;
    const float bottom = brisqa ? 2.0f : 1.0f;
    return Box(e.nextX + side, e.nextY + 4.0f, e.nextX + float(e.width) - side, e.nextY + float(e.height) - bottom);
}

bool EnemyRefusesClicks(const CEnemyBASE& e) {
    namespace K = ObjectKind;
    // Only an active value of exactly 1 counts, so an enemy with active 2 never refuses a click.
    return e.active == 1 && e.kind != K::Knife && e.kind != K::PoisonMist && e.kind != K::PoisonMistAlways;
}

HitRect NeletStandBox(const CPlayer& p) {
    const float s = p.walkSpeed;
    return Box(p.x + s, p.y + 1.0f, p.x + float(p.width) - s, p.y + float(p.height) + 2.0f);
}

HitRect SorvinStandBox(const CEnemyBASE& e, float inset) {
    return Box(e.nextX + inset, e.nextY + 1.0f, e.nextX + float(e.width) - inset, e.nextY + float(e.height) + 2.0f);
}
