/*
 * Istrel counts through a fixed cycle each frame: at kStopAt it stops time and when the count
 * passes kCycleEnd it runs time again and restarts the cycle. Stopping and running are shown to
 * the rest of the stage through shared state: the player's control flag, the cursor history in
 * View, and the `active` field of every knife found by kind in GameWorld::enemies. Draw reads that
 * same control flag to decide whether to lay the tint and the turning circle over the screen. Each
 * knife flies at a fixed speed once released and returns home, idle, when it leaves the map.
 */
#include "source/stage/Istrel.h"

#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

constexpr std::uint32_t kTint = 0x9BFFFFFFu;  // white at alpha 155
constexpr int kCircleTurn = 64;               // a full turn every 1024 frames
constexpr int kCircleWrap = 65407;

// Moves every knife of one state to another.
void SetKnives(int from, int to) {
    // Only knives in exactly the `from` state change, so a knife still flying from the last cycle
    // is neither frozen at the stop nor launched again at the run.
    for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
        CEnemyBASE& knife = *GameWorld::enemies[i];
        if (knife.kind == ObjectKind::Knife && knife.active == from) knife.active = to;
    }
}

// With no player there is nothing to knock out, so this is false.
bool KnockedOut() {
    const CPlayer* p = GameWorld::player.get();
    return p && p->bossKO;
}

}  // namespace

void CIstrel::Init(int, double x, double y) {
    Place(x, y);
    // AddBoss stores the variant kind before Init, so it survives here; every other kind,
    // including the default, becomes the plain one.
    if (kind != ObjectKind::IstrelVariant) kind = ObjectKind::Istrel;
    contactClass = kind;
    width = 40;
    height = 80;
    // The cycle test in Update reads `counter` before it is incremented, so starting at 0 means
    // the first stop comes on the update that sees 360.
    counter = timer = dying = blocked = landed = 0;
    hp = 1;
    active = 1;
    storedCursorX = storedCursorY = 0;
}

void CIstrel::Update() {
    // RunTime resets `counter` to 0 in the update that pushes it past 530, so one cycle covers the
    // counter values 0 to 530, 531 updates.
    if (counter == kStopAt) StopTime();
    if (++counter > kCycleEnd) RunTime();
}

// The music pauses under the looping stop sound; the cursor (and the doll's whole trail) is
// held where it is, Nelet takes no orders, and the idle knives show frozen at their homes.
void CIstrel::StopTime() {
    StageServices& scene = StageServices::Current();
    scene.PauseSe(SoundId::Music);
    scene.PlaySe(SoundId::TimeStop);
    // Filling every slot of the cursor history with the held point collapses the trail onto it for
    // as long as the stop lasts.
    storedCursorX = Input.now.x;
    storedCursorY = Input.now.y;
    View.CursorHistoryX.fill(float(storedCursorX));
    View.CursorHistoryY.fill(float(storedCursorY));
    // Draw treats a player without control as the sign of a stopped time, so this also switches
    // the overlay on.
    if (CPlayer* p = GameWorld::player.get()) p->control = 0;
    // The circle starts each stop at angle 0.
    timer = 0;
    SetKnives(CIstrelKnife::kIdle, CIstrelKnife::kFrozen);
}

void CIstrel::RunTime() {
    StageServices& scene = StageServices::Current();
    if (CPlayer* p = GameWorld::player.get()) p->control = 1;
    counter = 0;
    scene.PauseSe(SoundId::Music);  // the same call resumes it
    scene.StopSe(SoundId::TimeStop);
    // Only knives frozen by StopTime are launched.
    SetKnives(CIstrelKnife::kFrozen, CIstrelKnife::kFlying);
    scene.PlaySe(SoundId::KnivesFly);
}

void CIstrel::Draw() {
    if (!active) return;
    StageCanvas& canvas = StageCanvas::Current();
    const bool knockedOut = KnockedOut();
    // Knocked out outranks stopped time, which outranks the normal picture.
    const float column = knockedOut ? 260.0f : counter >= kStopAt ? 180.0f : 20.0f;
    const float sx = x - View.CameraX, sy = y - View.CameraY;
    canvas.DrawRect(StageSheet::Istrel, {sx, sy, 40.0f, 80.0f}, {column, 0.0f, 40.0f, 80.0f});

    const CPlayer* p = GameWorld::player.get();
    // The overlay needs a player whose control is off; a knocked-out boss shows none.
    if (!p || p->control || knockedOut) return;
    canvas.DrawRect(StageSheet::IstrelEffect, {0.0f, 0.0f, 640.0f, 480.0f}, {0.0f, 0.0f, 640.0f, 480.0f},
                    StageCanvas::kDepth, kTint);
    // The circle fades out over the last 128 frames of the stop.
    const int fade = 2 * (kCycleEnd - counter);
    // For example, a counter of 450 gives a fade and alpha of 160, any counter up to 402 clamps to
    // 255, and a negative fade clamps to 0.
    const std::uint32_t alpha = fade < 255 ? std::uint32_t(fade < 0 ? 0 : fade) : 255u;
    // The 512-pixel circle is centred on the boss's 40 x 80 box: its centre at (sx + 20, sy + 40)
    // less 256 gives the offsets 236 and 216.
    canvas.DrawRectRotated(StageSheet::Circle, {sx - 236.0f, sy - 216.0f, 512.0f, 512.0f},
                           {0.0f, 0.0f, 512.0f, 512.0f}, std::uint32_t(timer), StageCanvas::kDepth,
                           (alpha << 24) | 0x00FFFFFFu);
    // The angle stands still whenever the stage is not running and drops back to 0 once it reaches
    // kCircleWrap.
    if (View.StageRunning) timer = timer >= kCircleWrap ? 0 : timer + kCircleTurn;
}

void CIstrelKnife::Init(int knifeDirection, double x, double y) {
    // A direction of 0 returns before the kind is set, so SetKnives never finds this enemy and it
    // is never moved or drawn.
    if (knifeDirection == 0) {
        active = kIdle;
        return;
    }
    direction = knifeDirection;
    // The home is truncated to whole pixels; Update places the knife back there once it is off the
    // map.
    homeX = static_cast<std::int32_t>(x);
    homeY = static_cast<std::int32_t>(y);
    Place(x, y);
    active = kIdle;
    kind = ObjectKind::Knife;
    contactClass = ContactClass::Knife;
    walkSpeed = vSpeed = 4.0f;
    // Horizontal knives are 40 x 32 and vertical ones 32 x 40; direction 8 flies up, any other
    // vertical direction flies down.
    if (knifeDirection == 6 || knifeDirection == 4) {
        vx = knifeDirection == 6 ? 4.0f : -4.0f;
        vy = 0.0f;
        width = 40;
        height = 32;
    } else {
        vx = 0.0f;
        vy = knifeDirection == 8 ? -4.0f : 4.0f;
        width = 32;
        height = 40;
    }
}

void CIstrelKnife::Update() {
    if (active != kFlying) return;
    // The next position is kept equal to the position.
    nextX = x + vx;
    nextY = y + vy;
    x = nextX;
    y = nextY;
    // The map's bottom edge has a 40-pixel margin, the right edge has none; back home and idle,
    // the knife is frozen again at the next stop.
    if (x < -40.0f || x > float(View.MapWidthPx) || y < -40.0f || y > float(View.MapHeightPx) + 40.0f) {
        active = kIdle;
        Place(homeX, homeY);
    }
}

void CIstrelKnife::Draw() {
    if (active != kFlying && active != kFrozen) return;
    // This default picture serves direction 2 and any direction not matched below.
    StageRect src{120.0f, 80.0f, 32.0f, 40.0f};
    if (direction == 6) src = {80.0f, 80.0f, 40.0f, 32.0f};
    else if (direction == 4) src = {0.0f, 80.0f, 40.0f, 32.0f};
    else if (direction == 8) src = {40.0f, 80.0f, 32.0f, 40.0f};
    // The destination takes its size from the source rectangle, so horizontal and vertical knives
    // keep their own shapes.
    StageCanvas::Current().DrawRect(StageSheet::Istrel, {x - View.CameraX, y - View.CameraY, src.w, src.h}, src);
}
