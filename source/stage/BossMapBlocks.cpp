/*
 * Implements the boss-map blocks: each Init places the object with its kind and keeps a variant or
 * colour, and each Draw picks a chip from the small or large stage sheet while the state allows.
 * Blocks act through the GameWorld lists: a crystal's Touch clears the blocks of its colour and
 * takes a hit point from each Gorvy boss, and a touched Fennil switch acts on the active Fennil
 * bosses in its next Update. Bosses read and write the blocks through Signal and GetVariant.
 */
#include "source/stage/BossMapBlocks.h"

#include <algorithm>

#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"

namespace {

constexpr int kCrystalPictureFrames = 6;
constexpr int kCrystalPictures = 3;

// Colours outside 0 to 3 draw nothing.
bool KnownColour(int colour) { return colour >= 0 && colour < 4; }

bool IsHurtByCrystals(int kind) { return kind == ObjectKind::Gorvy || kind == ObjectKind::GorvyVariant; }
bool IsFennil(int kind) { return kind == ObjectKind::Fennil || kind == ObjectKind::FennilVariant; }

// Boss Gorvy's last hit point is gone: it is beaten and the stage's knock-out begins.
void KnockOutGorvy(CEnemyBASE& boss) {
    // Sets dying first, which Touch checks so that a boss is knocked out only once; the player
    // step is skipped when no player exists.
    StageServices& scene = StageServices::Current();
    boss.dying = 1;
    boss.counter = 0;
    scene.PlaySe(SoundId::Clear);
    scene.StopSe(SoundId::Music);
    scene.ComputeBossScore();
    if (CPlayer* p = GameWorld::player.get()) p->BeginBossKnockOut();
}

}  // namespace

void CYarrikBlock::Init(int variant, double x, double y) {
    Place(x, y, variant != 0 ? ObjectKind::YarrikBlockB : ObjectKind::YarrikBlockA, 0, 2);
    mark = 0;
}

void CYarrikBlock::Draw() {
    if (state <= 0) return;
    // Kind A draws the chip at x 280, kind B the one at x 320.
    DrawChip(StageSheet::ChipsSmall, kind == ObjectKind::YarrikBlockA ? 280.0f : 320.0f, 0.0f);
}

void CSkivBlock::Init(int blockVariant, double x, double y) {
    Place(x, y, ObjectKind::SkivBlock, 1, 2);
    variant = blockVariant;
}

void CSkivBlock::Draw() {
    if (state > 0) DrawChip(StageSheet::ChipsSmall, 120.0f, 0.0f);
}

void CMoshu_M::Init(int variant, double x, double y) {
    Place(x, y, ObjectKind::Creature, 1, 2);
    facing = variant == 0 ? 6 : 4;
}

void CMoshu_M::Update() {
    // From y 0 it reaches -80 in 40 frames; from -79 it steps to -81 and stops, so it can end up
    // to 2 pixels above kTop.
    if (state == kRising && y > kTop) y -= 2.0f;
}

HitRect CMoshu_M::ReachFromNowOn() {
    // kTop - 2 covers that last overshooting step; the column from the current top to there is
    // joined with the object's present reach.
    const float top = std::min(y, kTop - 2.0f);
    const HitRect way{HitCoord(x), HitCoord(top), HitCoord(x + float(width)), HitCoord(top + float(height))};
    return Hull(HitResult::ObjectReach(*this), way);
}

void CMoshu_M::Draw() {
    if (state > 0) DrawChip(StageSheet::ChipsLarge, facing == 6 ? 320.0f : 400.0f, 160.0f);
}

void CGorvyBlock::Init(int blockColour, double x, double y) {
    Place(x, y, ObjectKind::GorvyBlock, 1, 2);
    colour = blockColour;
}

void CGorvyBlock::Draw() {
    if (state > 0 && KnownColour(colour)) DrawChip(StageSheet::ChipsSmall, float(colour) * 40.0f, 360.0f);
}

void CGorvyCrystal::Init(int crystalColour, double x, double y) {
    Place(x, y, ObjectKind::Crystal, 1, 2);
    colour = crystalColour;
    tick = 0;
    frame = 0;
}

void CGorvyCrystal::Touch(int) {
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& block = *GameWorld::objects[i];
        // A GorvyBlock's GetVariant is its colour, so only blocks of the crystal's colour are
        // hidden.
        if (block.kind == ObjectKind::GorvyBlock && block.GetVariant() == colour) block.state = 0;
    }
    for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
        CEnemyBASE& boss = *GameWorld::enemies[i];
        // A boss already knocked out is not knocked out, nor scored, a second time.
        if (!IsHurtByCrystals(boss.kind) || boss.dying != 0) continue;
        // Each crystal takes one point from every Gorvy boss not yet dying; at 0 or below, that
        // boss is knocked out.
        if (--boss.hp <= 0) KnockOutGorvy(boss);
    }
    state = 0;
}

void CGorvyCrystal::Update() {
    // tick counts 0 to 5, so the picture changes every 6 updates and the 3 pictures cycle in 18.
    if (++tick < kCrystalPictureFrames) return;
    tick = 0;
    if (++frame == kCrystalPictures) frame = 0;
}

void CGorvyCrystal::Draw() {
    if (state != 1) return;
    // Each picture is 80 pixels across; colours 1 and 2 use the three pictures starting at x 240.
    const float f = float(frame) * 80.0f;
    switch (colour) {
        case 0: DrawChip(StageSheet::ChipsLarge, f, 320.0f); break;
        case 1: DrawChip(StageSheet::ChipsLarge, f + 240.0f, 320.0f); break;
        case 2: DrawChip(StageSheet::ChipsLarge, f + 240.0f, 400.0f); break;
        case 3: DrawChip(StageSheet::ChipsLarge, f, 400.0f); break;
        default: break;
    }
}

void CFennilSwitch::Init(int switchVariant, double x, double y) {
    Place(x, y, ObjectKind::FennilSwitch, 1, 2);
    used = 0;
    variant = switchVariant;
}

void CFennilSwitch::Update() {
    if (used != 1) return;
    for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
        CEnemyBASE& boss = *GameWorld::enemies[i];
        if (boss.active == 0 || !IsFennil(boss.kind)) continue;
        if (variant == 1)
            boss.blocked = 1;  // Fennil's order to clear her orbs and rise
        else
            boss.direction = boss.direction == 4 ? 6 : 4;
    }
    used = 2;
}

void CFennilSwitch::Draw() {
    if (state <= 0) return;
    if (used == 0)
        DrawChip(StageSheet::ChipsSmall, 320.0f, variant == 0 ? 320.0f : 360.0f);
    else
        DrawChip(StageSheet::ChipsSmall, 200.0f, 0.0f);
}
