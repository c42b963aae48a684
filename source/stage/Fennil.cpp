/*
 * Runs Fennil and her orbs and charms, all of them bodies already in GameWorld::enemies: nothing
 * is created here, and idle ones are reused. CFennil::Update steps her phase, kept in blocked.
 * Standing, she starts an idle COnmyo once a cycle; the phase change switches every orb off;
 * flying, she rises, then Move throws charms through COfuda::Launch. Each COfuda handles clicks
 * itself and, once reflected, tests itself against Fennil in HitFennil, which lowers her hit
 * points and calls OnHit or Defeated.
 */
#include "source/stage/Fennil.h"

#include <cmath>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageCanvas.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/StageRandom.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

namespace K = ObjectKind;

constexpr int kRiseLimit = 500;
constexpr float kRiseSpeed = 3.0f;
constexpr float kTopMargin = 20.0f;  // she stops this far below the top of the view
constexpr float kCharmSpeed = 4.0f;
constexpr float kCharmReach = 20.0f;  // a charm starts this far out from the throw centre
constexpr float kSideSpeedTurn = 0.5233333f;
constexpr float kSideStartTurn = 2.0933333f;
constexpr int kPictureFrames = 13;
constexpr int kOrbPictureFrames = 7;
constexpr std::uint32_t kAnglePerTimerTick = 512;  // a full turn every 128 frames

bool IsFennil(int kind) { return kind == K::Fennil || kind == K::FennilVariant; }

// A number from 0 to n - 1 from the stage's random numbers, whatever sign the source gives.
int RandomBelow(int n) { return ((StageRandom() % n) + n) % n; }

struct Vec {
    float x;
    float y;
};

Vec Turned(Vec v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The six charms of a throw at 2 hit points or fewer: speed, and start relative to Fennil.
struct FixedCharm {
    Vec speed;
    Vec start;
};
// Starts are offsets from Fennil's x and y. A diagonal speed of 2.8 on each axis gives about 3.96,
// close to the 4 of the straight ones.
constexpr FixedCharm kRing[6] = {
    {{4.0f, 0.0f}, {40.0f, 30.0f}},   {{-4.0f, 0.0f}, {0.0f, 30.0f}},   {{2.8f, -2.8f}, {30.0f, 20.0f}},
    {{2.8f, 2.8f}, {30.0f, 40.0f}},   {{-2.8f, 2.8f}, {10.0f, 40.0f}},  {{-2.8f, -2.8f}, {10.0f, 20.0f}},
};

}  // namespace

// ---- CFennil ----

void CFennil::Init(int, double x, double y) {
    direction = 4;
    Place(x, y);
    if (kind != K::FennilVariant) kind = K::Fennil;
    contactClass = kind;
    width = 70;
    height = 80;
    counter = kOrbAt - 1;  // the first orb goes out in the first frame
    dying = type = animCounter = frame = 0;
    blocked = kStanding;
    landed = 0;
    hp = 9;
    active = 1;
}

void CFennil::Update() {
    // At most zero: two charms may meet her in one frame.
    if (hp <= 0) Defeated();
    if (blocked == kStanding && active) {
        // The counter cycles from 0 to 331, so an orb goes out once every 332 frames, at 330.
        if (++counter >= kOrbCycle) counter = 0;
        if (counter == kOrbAt) SendOrb();
    }
    if (blocked == kPhaseChange) {
        // The phase change lasts a single Update. The counter it resets is what Move later counts
        // toward each throw.
        blocked = kFlying;
        counter = 0;
        for (const auto& enemy : GameWorld::enemies)
            if (enemy->kind == K::Orb) enemy->active = 0;
    }
    if (blocked == kFlying) RiseOrThrow();
    // OnHit zeroes the counter, so she stays hurt for 60 Updates before flying again.
    if (blocked == kHurt && ++counter == kHurtFrames) blocked = kFlying;
}

void CFennil::SendOrb() {
    for (const auto& enemy : GameWorld::enemies) {
        CEnemyBASE& orb = *enemy;
        // The first idle orb in list order goes out; with none idle, no orb is sent.
        if (orb.kind != K::Orb || orb.active != 0) continue;
        // The orb starts 80 px out on the side she faces, at its own walk speed. Its walk state is
        // cleared so that WalkStep treats it as standing on the ground.
        const bool left = direction == 4;
        orb.direction = left ? 4 : 6;
        orb.x = orb.nextX = left ? x - 80.0f : x + 80.0f;
        orb.y = orb.nextY = y;
        orb.vx = left ? -orb.walkSpeed : orb.walkSpeed;
        orb.vy = 0.0f;
        orb.walking = 1;
        orb.blocked = orb.landed = orb.moveState = orb.counter = orb.animCounter = orb.timer = 0;
        orb.dying = orb.type = 0;
        orb.turnBack = 0;
        orb.active = 1;
        return;
    }
}

void CFennil::RiseOrThrow() {
    // type counts the rise. At 3 px a frame she rises until she meets the top margin, which jumps
    // type to 501, or for at most 500 frames. After either, each Update throws instead.
    if (type >= kRiseLimit) {
        Move();
        return;
    }
    ++type;
    y -= kRiseSpeed;
    nextY -= kRiseSpeed;
    const float top = View.CameraY + kTopMargin;
    if (y <= top) {
        y = nextY = top;
        type = kRisen;
    }
}

void CFennil::Move() {
    if (!active) return;
    // animCounter reads 0 to 12 before it resets, so the picture toggles every 13 Updates.
    if (animCounter++ > kPictureFrames - 2) {
        animCounter = 0;
        frame ^= 1;
    }
    // A throw comes on every 180th call of Move.
    if (++counter < kThrowFrames) return;
    StageServices::Current().PlaySe(SoundId::FennilThrow);
    Throw();
    counter = 0;
}

void CFennil::Throw() {
    const CPlayer& p = *GameWorld::player;
    // The aim runs from Fennil's x, y to the point 20, 30 into Nelet's box. Example: d = (30, 40)
    // gives length 50 and u = (0.6, 0.8), so a straight charm moves at (2.4, 3.2).
    const Vec d{p.x + 20.0f - x, p.y + 30.0f - y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Nelet right at the aim point gives no direction: the charms go straight down.
    const Vec u = length > 0.0f ? Vec{d.x / length, d.y / length} : Vec{0.0f, 1.0f};
    const Vec centre{x + 20.0f, y + 30.0f};

    std::vector<COfuda*> free;
    for (const auto& enemy : GameWorld::enemies) {
        // Any charm except one flying as reflectable is usable, so a plain charm still in flight
        // may be relaunched. A launch index past the end of free sends nothing, so a short pool
        // throws fewer charms.
        if (enemy->kind != K::Charm || enemy->active == COfuda::kReflectable) continue;
        if (auto* charm = dynamic_cast<COfuda*>(enemy.get())) free.push_back(charm);
    }
    const auto launch = [&](std::size_t i, bool reflectable, Vec at, Vec speed) {
        if (i < free.size()) free[i]->Launch(reflectable, at.x, at.y, speed.x, speed.y);
    };
    const auto aimed = [&](std::size_t i, bool reflectable, float speedTurn, float startTurn) {
        const Vec speed = Turned(u, speedTurn), reach = Turned(u, startTurn);
        launch(i, reflectable, {centre.x + reach.x * kCharmReach, centre.y + reach.y * kCharmReach},
               {speed.x * kCharmSpeed, speed.y * kCharmSpeed});
    };

    // At 9 to 6 hit points she throws one reflectable charm at Nelet. At 5 to 3 she throws three,
    // one straight and two turned to either side, with a random one made reflectable. At 2 or
    // fewer she throws the fixed ring of six.
    if (hp >= 6) {
        aimed(0, true, 0.0f, 0.0f);
    } else if (hp >= 3) {
        const int r = RandomBelow(3);
        aimed(0, r == 0, 0.0f, 0.0f);
        aimed(1, r == 1, kSideSpeedTurn, kSideStartTurn);
        aimed(2, r == 2, -kSideSpeedTurn, -kSideStartTurn);
    } else {
        const int r = RandomBelow(6);
        for (int i = 0; i < 6; ++i)
            launch(std::size_t(i), r == i, {x + kRing[i].start.x, y + kRing[i].start.y}, kRing[i].speed);
    }
}

void CFennil::OnHit() {
    counter = 0;
    blocked = kHurt;
}

void CFennil::Defeated() {
    blocked = kHurt;
    // Update calls this every frame once her hit points reach zero, so she sinks 2 px a frame
    // until y reaches the map height.
    if (y < float(View.MapHeightPx)) {
        y += 2.0f;
        nextY += 2.0f;
    }
}

void CFennil::Draw() {
    if (!active) return;
    float column = 0.0f;
    if (blocked == kHurt)
        column = 400.0f;
    else if (blocked == kFlying)
        column = frame != 0 ? 320.0f : 240.0f;
    const StageRect src{column, direction == 6 ? 160.0f : 0.0f, 80.0f, 80.0f};
    const StageRect dst{x - View.CameraX, y - View.CameraY, 80.0f, 80.0f};
    StageCanvas::Current().DrawRect(StageSheet::Fennil, dst, src);
}

// ---- COnmyo ----

void COnmyo::Init(int, double x, double y) {
    Place(x, y);
    kind = K::Orb;
    contactClass = ContactClass::Orb;
    width = 80;
    height = 78;
    walkSpeed = 1.5f;
    vSpeed = 2.0f;
    vx = 1.5f;
    vy = 0.0f;
    direction = 6;
    walking = 1;
    moved = 1;
    counter = animCounter = timer = type = frame = 0;
    active = 0;
}

void COnmyo::Update() {
    if (!active) return;
    if (View.StageRunning) {
        ++animCounter;
        // The orb's life, animation and spin timer advance only while the stage runs. After 3000
        // such frames it goes idle and SendOrb may reuse it.
        timer = timer >= 65534 ? 0 : timer + 1;
        if (++type == kLifeFrames) {
            active = 0;
            return;
        }
    }
    if (animCounter >= kOrbPictureFrames) animCounter = 0;
    WalkStep();
}

void COnmyo::TouchNelet() { KillNeletOnContact(); }

void COnmyo::Draw() {
    if (!active) return;
    const StageRect dst{x - View.CameraX, y - View.CameraY, 80.0f, 80.0f};
    StageCanvas::Current().DrawRectRotated(StageSheet::Fennil, dst, {0.0f, 80.0f, 80.0f, 80.0f},
                                           std::uint32_t(timer) * kAnglePerTimerTick);
}

// ---- COfuda ----

void COfuda::Init(int, double x, double y) {
    Place(x, y);
    kind = K::Charm;
    contactClass = ContactClass::Charm;
    width = 40;
    height = 40;
    vx = vy = 0.0f;
    direction = 6;
    counter = animCounter = timer = type = frame = 0;
    active = 0;
}

void COfuda::Launch(bool reflectable, float atX, float atY, float speedX, float speedY) {
    // active carries the charm's kind. type 0 marks it as not yet reflected, and animCounter
    // restarts its life.
    active = reflectable ? kReflectable : kPlain;
    frame = animCounter = type = 0;
    vx = speedX;
    vy = speedY;
    x = nextX = atX;
    y = nextY = atY;
}

void COfuda::Update() {
    if (!active) return;
    // A charm lives 580 Updates, counted from its launch or from its reflection, which resets
    // animCounter.
    if (++animCounter == kLifeFrames) {
        active = 0;
        return;
    }
    // A reflected charm tests for Fennil before it moves; on a hit it stops where it is.
    if (type == 1 && active == kReflectable && HitFennil()) return;
    if (type == 0 && Clicked()) {
        animCounter = 0;
        if (active == kReflectable) {
            type = 1;
            vx = -vx;
            vy = -vy;
            StageServices::Current().PlaySe(SoundId::CharmReflected);
        } else {
            active = 0;
            frame = type = 0;
            StageServices::Current().PlaySe(SoundId::CharmDispelled);
        }
    }
    x += vx;
    y += vy;
    nextX += vx;
    nextY += vy;
}

bool COfuda::HitFennil() {
    for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
        CEnemyBASE& boss = *GameWorld::enemies[i];
        // One already at zero hit points is beaten: a second charm passes her by.
        if (!boss.active || !IsFennil(boss.kind) || boss.hp <= 0) continue;
        HitResult::HitCharmBoss(*this, boss);
        if (HitResult::side != 1) continue;
        StageServices& scene = StageServices::Current();
        scene.PlaySe(SoundId::CharmHitsFennil);
        active = 0;
        type = 0;
        // The charm that takes her last hit point knocks the stage out; from then on Update calls
        // Defeated every frame.
        if (--boss.hp <= 0) {
            scene.PlaySe(SoundId::Clear);
            scene.StopSe(SoundId::Music);
            boss.Defeated();
            scene.ComputeBossScore();
            GameWorld::player->BeginBossKnockOut();
        } else {
            boss.OnHit();
        }
        return true;
    }
    return false;
}

bool COfuda::Clicked() const {
    const float left = x - View.CameraX, top = y - View.CameraY;
    const float cx = float(Input.now.x), cy = float(Input.now.y);
    // Bounds are inclusive, and the charm's box is made camera-relative to match the cursor.
    // Example: with camera x 100, a charm at x 300 that is 40 wide covers cursor x 200 to 240.
    const bool inside = left <= cx && cx <= left + float(width) && top <= cy && cy <= top + float(height);
    return inside && Input.FreshLeftClick() && GameWorld::player->control;
}

void COfuda::Draw() {
    if (!active) return;
    const StageRect src{active == kReflectable ? 80.0f : 120.0f, 80.0f, 40.0f, 40.0f};
    const StageRect dst{x - View.CameraX, y - View.CameraY, 40.0f, 40.0f};
    StageCanvas::Current().DrawRectRotated(StageSheet::Fennil, dst, src, std::uint32_t(frame + 1));
}
