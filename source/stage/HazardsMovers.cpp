#include "source/stage/HazardsMovers.h"

#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

// The sheet column of a needle's direction, or -1 for a direction it cannot have.
int NeedleColumn(int direction) {
    switch (direction) {
        case 8: return 0;
        case 6: return 1;
        case 2: return 2;
        case 4: return 3;
        default: return -1;
    }
}

// Queues a source rectangle of the small-chip sheet over a destination relative to the
// object's screen position.
void DrawSmall(const CBase_Object& o, StageRect src, float dy, float w, float h, float dx = 0.0f) {
    const StageRect box = o.ScreenBox();
    StageCanvas::Current().DrawRect(StageSheet::ChipsSmall, {box.x + dx, box.y + dy, w, h}, src);
}

}  // namespace

void CNeedle::Init(int needleDirection, double x, double y) {
    direction = needleDirection;
    Place(x, y, ObjectKind::Needle, NeedleColumn(direction) < 0 ? 0 : 1, 2);
}

void CNeedle::Draw() {
    const int column = NeedleColumn(direction);
    if (state <= 0 || column < 0) return;
    if (kind == ObjectKind::SorvinNeedle)
        DrawChip(StageSheet::ChipsSmall, 320.0f + float(column) * 40.0f, 200.0f);
    else
        DrawChip(StageSheet::ChipsSmall, float(column) * 40.0f, 120.0f);
}

void CBaneBlock::Init(int, double x, double y) {
    Place(x, y, ObjectKind::Spring, 1, 2);
    timer = 0;
    pressed = 0;
}

void CBaneBlock::Signal(int code) {
    if (code == SignalCode::SpringPressed)
        pressed = 1;
    else if (code == SignalCode::SpringReleased)
        pressed = 0;
    else
        timer = code;
}

void CBaneBlock::Update() {
    const int rest = pressed == 1 ? 400 : 200;
    if (timer >= rest) {
        pressed = 0;
        timer = 0;
    } else if (timer > 0) {
        ++timer;
    }
}

void CBaneBlock::Draw() {
    if (state <= 0) return;
    // Squeezed on landing, then springing back through the half-squeezed picture.
    float left = 200.0f;
    if (timer >= 6 && timer <= 10)
        left = 280.0f;
    else if (timer >= 1 && timer <= 20)
        left = 240.0f;
    DrawChip(StageSheet::ChipsSmall, left, 120.0f);
}

void CElevator::Init(int, double x, double y) {
    Place(x, y, ObjectKind::Elevator, 1, 2);
    frame = 0;
    tick = 0;
}

void CElevator::Update() {
    if (View.StageRunning) ++tick;
    if (tick == 5) {
        tick = 0;
        frame = (frame + 1) % 10;
    }
}

void CElevator::Draw() {
    if (state > 0) DrawChip(StageSheet::ChipsSmall, float(frame) * 40.0f, 160.0f);
}

void CRiver::Init(int, double x, double y) { Place(x, y, ObjectKind::River, 1, 0); }

void CRiver::Draw() {
    if (state <= 0) return;
    // The surface chip, then the water chip stretched down to 140 pixels.
    DrawSmall(*this, {0.0f, 400.0f, 40.0f, 40.0f}, 0.0f, 40.0f, 40.0f);
    DrawSmall(*this, {0.0f, 440.0f, 40.0f, 40.0f}, 40.0f, 40.0f, 140.0f);
}

void CYougan::Init(int, double x, double y) { Place(x, y, ObjectKind::Lava, 1, 0); }

void CYougan::Draw() {
    if (state > 0) DrawSmall(*this, {360.0f, 320.0f, 40.0f, 160.0f}, 0.0f, 40.0f, 160.0f);
}

void CBridge::Init(int, double x, double y) {
    Place(x, y, ObjectKind::Bridge, 1, 2);
    collapse = 0;
}

void CBridge::Update() {
    if (state != 2) return;
    if (++collapse == 1) StageServices::Current().PlaySe(SoundId::BridgeCollapse);
    if (collapse > kCollapseFrames) {
        collapse = 0;
        state = 0;
    }
}

HitRect CBridge::ReachFromNowOn() {
    const HitRect span{HitCoord(x), HitCoord(y), HitCoord(x + float(kSpan)), HitCoord(y + 40.0f)};
    return Hull(HitResult::ObjectReach(*this), span);
}

void CBridge::Draw() {
    if (state <= 0) return;
    // Two halves cut (not squeezed) from the same 320-pixel plank strip: the right half goes
    // first, then the left half, each from its right end.
    const float left = collapse <= 32 ? 320.0f : float(kCollapseFrames - collapse) * 10.0f;
    DrawSmall(*this, {40.0f, 440.0f, left, 40.0f}, 0.0f, left, 40.0f);
    if (collapse <= 32) {
        const float right = float(32 - collapse) * 10.0f;
        DrawSmall(*this, {40.0f, 440.0f, right, 40.0f}, 0.0f, right, 40.0f, 320.0f);
    }
}

void CAxe::Init(int, double x, double y) {
    Place(x, y, ObjectKind::Axe, 1, 2);
    tick = 0;
    frame = 0;
}

void CAxe::Signal(int) {
    if (state == 0) return;
    state = 0;
    // Only standing bridges start to fall: one already falling keeps its count, and one that
    // is gone stays gone.
    for (const auto& object : GameWorld::objects)
        if (object->kind == ObjectKind::Bridge && object->state == 1) object->state = 2;
}

void CAxe::Update() {
    if (++tick > 7) {
        tick = 0;
        frame = (frame + 1) % 4;
    }
}

void CAxe::Draw() {
    if (state > 0) DrawSmall(*this, {float(frame) * 80.0f + 40.0f, 400.0f, 80.0f, 40.0f}, 0.0f, 80.0f, 40.0f);
}
