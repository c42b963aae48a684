#include "source/stage/ChangingBlocks.h"

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

namespace K = ObjectKind;

void Play(int id) { StageServices::Current().PlaySe(id); }

// A click block's frame; both sizes share it.
void UpdateClickBlock(CBase_Object& block) {
    if (block.holdOff > 0) {
        --block.holdOff;
        return;
    }
    if (!block.FreshObjectClick()) return;
    const bool standOff = block.kind == K::StandClickBlockL || block.kind == K::StandClickBlockS;
    if (standOff && block.state == 1) {
        // Switched off only while she stands on it (she rests a pixel or two above what
        // carries her, which her standing box reaches), and not during a spring launch.
        const CPlayer& p = *GameWorld::player;
        if (HitResult::RectOverlap(NeletStandBox(p), block.Rect()) && !p.spring) {
            Play(SoundId::BlockClick);
            block.state = 0;
        }
        return;
    }
    if (block.state == 0) {
        if (block.ClickWouldTrapSomeone()) return;
        Play(SoundId::BlockClick);
        block.state = 1;
    } else {
        Play(SoundId::BlockClick);
        block.state = 0;
    }
}

// Nelet's box for a timed block: her sides and top from where she stands now, her feet from
// where she is about to be.
HitRect TimedBlockNeletBox(const CPlayer& p) {
    HitRect box = NeletClearBox(p);
    box.left = HitCoord(p.x + p.walkSpeed);
    box.top = HitCoord(p.y + 1.0f);
    box.right = HitCoord(p.x + float(p.width) - p.walkSpeed);
    return box;
}

// A timed block's frame; both sizes share it.
void UpdateTimeBlock(CBase_Object& block, int& phase) {
    if (block.holdOff > 0) {
        --block.holdOff;
        return;
    }
    if (block.state == 1) {
        --phase;
        if (phase < 1) block.state = 0;
    }
    // A click on a running block neither restarts nor shortens it; one in the frame it runs
    // out already starts it again.
    if (block.state != 0 || !block.FreshObjectClick()) return;
    if (HitResult::RectOverlap(TimedBlockNeletBox(*GameWorld::player), block.Rect())) return;
    if (block.ClickWouldTrapEnemy()) return;
    block.state = 1;
    phase = 150;
    Play(SoundId::BlockClick);
}

// The timed chip's column: off, then on with much, some and little time left.
float TimeChipColumn(const CBase_Object& block, int phase) {
    if (block.state == 0) return 0.0f;
    return phase >= 100 ? 1.0f : phase >= 50 ? 2.0f : 3.0f;
}

// A breakable block's frame: one click breaks it, then the fragments run their frames.
void UpdateBreakable(CBase_Object& block, int& breakAnim, int lastFrame) {
    if (block.state == 1 && block.FreshObjectClick()) {
        block.state = 0;
        breakAnim = 1;
        Play(SoundId::Break);
    }
    if (breakAnim >= 1 && ++breakAnim >= lastFrame) breakAnim = 0;
}

// A crumbling block's frame: it falls in the first frame nobody stands on it after it was
// stood on.
void UpdateCrumbling(CBase_Object& block, int& crumble, int lastFrame) {
    if (crumble == 1) {
        if (block.state == 1 && block.StoodOn(CBase_Object::SorvinInset::Three)) return;
        block.state = 0;
        crumble = 2;
        Play(SoundId::Crumble);
    } else if (crumble >= 2) {
        if (++crumble >= lastFrame) crumble = 0;
    }
}

// Where the falling pieces of a crumbling block are drawn: at its place, sunk by the crumble
// count, the chip of each four-frame band in turn.
void DrawCrumbling(const CBase_Object& block, int crumble, StageSheet sheet, const float* bands, int bandCount,
                   float bandTop) {
    if (block.state > 0) return;
    const int band = (crumble - 2) / 4;
    if (crumble < 2 || band >= bandCount) return;
    StageRect dst = block.ScreenBox();
    dst.y += float(crumble);
    const float size = float(block.width);
    StageCanvas::Current().DrawRect(sheet, dst, {bands[band], bandTop, size, size});
}

}  // namespace

// Click blocks.

void CClickBlock_B::Init(int variant, double x, double y) {
    Place(x, y, variant == 0 ? K::ClickBlockL : K::StandClickBlockL, 0, 2);
    holdOff = 0;
}

void CClickBlock_B::Signal(int frames) { holdOff = frames; }

void CClickBlock_B::Update() { UpdateClickBlock(*this); }

void CClickBlock_B::Draw() {
    // A switched-off block shows its outline chip.
    const bool on = state != 0;
    if (kind == K::ClickBlockL)
        DrawChip(StageSheet::ChipsLarge, on ? 80.0f : 0.0f, 80.0f);
    else
        DrawChip(StageSheet::ChipsLarge, on ? 320.0f : 240.0f, 240.0f);
}

void CClickBlock_S::Init(int variant, double x, double y) {
    Place(x, y, variant == 0 ? K::ClickBlockS : K::StandClickBlockS, 0, 2);
    holdOff = 0;
}

void CClickBlock_S::Signal(int frames) { holdOff = frames; }

void CClickBlock_S::Update() { UpdateClickBlock(*this); }

void CClickBlock_S::Draw() {
    const bool on = state != 0;
    if (kind == K::ClickBlockS)
        DrawChip(StageSheet::ChipsSmall, on ? 40.0f : 0.0f, 40.0f);
    else
        DrawChip(StageSheet::ChipsSmall, on ? 280.0f : 240.0f, 240.0f);
}

// Timed blocks.

void CTimeBlock_B::Init(int variant, double x, double y) {
    Place(x, y, K::TimeBlockL, variant > 0 ? 1 : 0, 2);
    holdOff = 0;
    phase = variant * 50;
}

void CTimeBlock_B::Signal(int frames) { holdOff = frames; }

void CTimeBlock_B::Update() { UpdateTimeBlock(*this, phase); }

void CTimeBlock_B::Draw() { DrawChip(StageSheet::ChipsLarge, TimeChipColumn(*this, phase) * 80.0f, 160.0f); }

void CTimeBlock_S::Init(int variant, double x, double y) {
    Place(x, y, K::TimeBlockS, variant > 0 ? 1 : 0, 2);
    holdOff = 0;
    phase = variant * 50;
}

void CTimeBlock_S::Signal(int frames) { holdOff = frames; }

void CTimeBlock_S::Update() { UpdateTimeBlock(*this, phase); }

void CTimeBlock_S::Draw() { DrawChip(StageSheet::ChipsSmall, 80.0f + TimeChipColumn(*this, phase) * 40.0f, 40.0f); }

// The extending block.

void CNobiruBlock::Init(int blockVariant, double x, double y) {
    Place(x, y + 40.0, K::ExtendingBlock, 1, 2);
    width = 40;
    height = 0;
    growing = 1;
    wait = 20;
    variant = blockVariant;
}

int CNobiruBlock::FullHeight() const {
    switch (variant) {
        case 0: return 80;
        case 1: return 40;
        case 2: return 120;
        default: return 160;
    }
}

void CNobiruBlock::Update() {
    if (wait != 0) {
        --wait;
        return;
    }
    // Whoever stands on it or is in its way moves with the block as it was before this step.
    HitResult::NobiruBlockMoveEnemies(*this);
    HitResult::NobiruBlockMovePlayer(*this);
    if (growing) {
        y -= 1.0f;
        ++height;
    } else {
        y += 1.0f;
        --height;
    }
    if (height == 0) {
        growing = 1;
        wait = 40;
    } else if (height == FullHeight()) {
        growing = 0;
        wait = 40;
    }
}

HitRect CNobiruBlock::ReachFromNowOn() {
    const float bottom = y + float(height);
    const HitRect rise{HitCoord(x), HitCoord(bottom - float(FullHeight())), HitCoord(x + float(width)),
                       HitCoord(bottom)};
    return Hull(HitResult::ObjectReach(*this), rise);
}

void CNobiruBlock::Draw() {
    if (state <= 0) return;
    // The 80-pixel pillar chip stretched or squeezed to the current height.
    StageCanvas::Current().DrawRect(StageSheet::ChipsSmall, ScreenBox(), {80.0f, 200.0f, 40.0f, 80.0f});
}

// Breakable blocks.

void CKowareBlockB::Init(int, double x, double y) {
    Place(x, y, K::BreakableBlockL, 1, 2);
    breakAnim = 0;
}

void CKowareBlockB::Update() { UpdateBreakable(*this, breakAnim, 8); }

void CKowareBlockB::Draw() {
    if (state > 0) DrawChip(StageSheet::ChipsLarge, 160.0f, 80.0f);
}

void CKowareBlockS::Init(int, double x, double y) {
    Place(x, y, K::BreakableBlockS, 1, 2);
    breakAnim = 0;
}

void CKowareBlockS::Update() { UpdateBreakable(*this, breakAnim, 20); }

void CKowareBlockS::Draw() {
    if (state > 0) {
        DrawChip(StageSheet::ChipsSmall, 240.0f, 40.0f);
        return;
    }
    if (breakAnim <= 0) return;
    // Three fragments fall a pixel a frame while the outer two drift apart.
    const float a = float(breakAnim);
    const StageRect box = ScreenBox();
    const float top = box.y - 15.0f + a;
    StageCanvas& canvas = StageCanvas::Current();
    canvas.DrawRect(StageSheet::ChipsSmall, {box.x + 5.0f, top, 25.0f, 30.0f}, {360.0f, 45.0f, 25.0f, 30.0f});
    canvas.DrawRect(StageSheet::ChipsSmall, {box.x + 20.0f + a, top, 12.0f, 15.0f}, {388.0f, 45.0f, 12.0f, 15.0f});
    canvas.DrawRect(StageSheet::ChipsSmall, {box.x - a, top, 12.0f, 15.0f}, {388.0f, 45.0f, 12.0f, 15.0f});
}

// Crumbling blocks.

void CKuzureBlockB::Init(int, double x, double y) {
    Place(x, y, K::CrumblingBlockL, 1, 2);
    crumble = 0;
}

void CKuzureBlockB::Update() { UpdateCrumbling(*this, crumble, 14); }

void CKuzureBlockB::Draw() {
    static constexpr float kBands[] = {0.0f, 80.0f, 160.0f};
    if (state > 0)
        DrawChip(StageSheet::ChipsLarge, 240.0f, 80.0f);
    else
        DrawCrumbling(*this, crumble, StageSheet::ChipsLarge, kBands, 3, 480.0f);
}

void CKuzureBlockS::Init(int, double x, double y) {
    Place(x, y, K::CrumblingBlockS, 1, 2);
    crumble = 0;
}

void CKuzureBlockS::Update() { UpdateCrumbling(*this, crumble, 22); }

void CKuzureBlockS::Draw() {
    static constexpr float kBands[] = {160.0f, 200.0f, 240.0f, 280.0f, 320.0f};
    if (state > 0)
        DrawChip(StageSheet::ChipsSmall, 280.0f, 40.0f);
    else
        DrawCrumbling(*this, crumble, StageSheet::ChipsSmall, kBands, 5, 80.0f);
}
