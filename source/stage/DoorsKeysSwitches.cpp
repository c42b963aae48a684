/*
 * Draws doors, keys, stars, coloured switches with their blocks and the poison switch, and lets
 * the switches change shared state in Nelet's record. A coloured switch's Signal flips its
 * colour's flag in the player record and sets every switch block of that colour to match; switch
 * and block Draw read that flag or state back. The poison switch toggles the player's poison value
 * and turns the mists on or off. A pressed latch limits each switch to one flip per visit, and
 * Update clears it.
 */
#include "source/stage/DoorsKeysSwitches.h"

#include <array>

#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageServices.h"

namespace {

bool KnownKeyColour(int colour) { return colour >= 0 && colour < CPlayer::kKeyColours; }
bool KnownSwitchColour(int colour) { return colour >= 0 && colour < CPlayer::kSwitchColours; }

// The sheet column of each switch colour; the chip right of it shows the set flag (switches)
// or the solid state (switch blocks).
constexpr std::array<float, CPlayer::kSwitchColours> kSwitchColumn = {160.0f, 0.0f, 80.0f, 240.0f};

// A held switch stays held while it is present and someone stands on it.
void ReleaseUnlessStoodOn(const CBase_Object& sw, int& pressed) {
    // Only a held switch is touched: it is released when it is no longer present (state other than
    // 1) or StoodOn reports nothing on it. An unheld switch stays at 0 here.
    if (pressed == 1 && !(sw.state == 1 && sw.StoodOn(CBase_Object::SorvinInset::WalkSpeed))) pressed = 0;
}

}  // namespace

void CDoor::Init(int doorColour, double x, double y) {
    Place(x, y, ObjectKind::Door, 1, 2);
    colour = doorColour;
}

void CDoor::Draw() {
    if (state <= 0 || !KnownKeyColour(colour)) return;
    DrawChip(StageSheet::ChipsLarge, float(colour) * 80.0f, 240.0f);
}

void CKeyObj::Init(int keyColour, double x, double y) {
    Place(x, y, ObjectKind::Key, 1, 1);
    colour = keyColour;
}

void CKeyObj::Draw() {
    if (state <= 0 || !KnownKeyColour(colour)) return;
    DrawChip(StageSheet::ChipsSmall, float(colour) * 40.0f, 80.0f);
}

void CStarObj::Init(int starVariant, double x, double y) {
    Place(x, y, ObjectKind::Star, 1, 1);
    variant = starVariant;
}

void CStarObj::Draw() {
    if (state > 0) DrawChip(StageSheet::ChipsSmall, 120.0f, 80.0f);
}

void COnOffSwitch::Init(int switchColour, double x, double y) {
    Place(x, y, ObjectKind::Switch, 1, 2);
    pressed = 0;
    colour = switchColour;
}

void COnOffSwitch::Signal(int code) {
    if (!KnownSwitchColour(colour)) return;
    // A held switch ignores every code except PressFromAbove; an unheld one flips on any code.
    if (pressed != 0 && code != SignalCode::PressFromAbove) return;
    CPlayer* p = GameWorld::player.get();
    if (!p) return;
    pressed = 1;
    StageServices::Current().PlaySe(SoundId::BlockClick);
    // The new value is the opposite of the current flag: a set flag gives on = false, so every
    // block of the colour gets state 0.
    const bool on = !p->SwitchFlag(colour);
    p->SetSwitchFlag(colour, on);
    for (const auto& object : GameWorld::objects)
        if (object->kind == ObjectKind::SwitchBlock && object->GetVariant() == colour) object->state = on ? 1 : 0;
}

void COnOffSwitch::Update() { ReleaseUnlessStoodOn(*this, pressed); }

void COnOffSwitch::Draw() {
    if (state <= 0 || !KnownSwitchColour(colour)) return;
    const CPlayer* p = GameWorld::player.get();
    const bool on = p && p->SwitchFlag(colour);
    // Colour 1 sits in column 0, so with its flag set the chip is taken from x = 40.
    DrawChip(StageSheet::ChipsSmall, kSwitchColumn[std::size_t(colour)] + (on ? 40.0f : 0.0f), 280.0f);
}

void COnOffSwitchBlock::Init(int blockColour, double x, double y) {
    Place(x, y, ObjectKind::SwitchBlock, 0, 2);
    colour = blockColour;
}

void COnOffSwitchBlock::Draw() {
    // An off block shows as an outline, so it is drawn in both states.
    if (!KnownSwitchColour(colour)) return;
    // A block with state 1 uses the chip 40 pixels right of its colour's column.
    DrawChip(StageSheet::ChipsSmall, kSwitchColumn[std::size_t(colour)] + (state == 1 ? 40.0f : 0.0f), 320.0f);
}

void CPoisonSwitch::Init(int switchVariant, double x, double y) {
    Place(x, y, ObjectKind::PoisonSwitch, 1, 2);
    pressed = 0;
    variant = switchVariant;
}

void CPoisonSwitch::Signal(int) {
    CPlayer* p = GameWorld::player.get();
    if (pressed != 0 || !p) return;
    pressed = 1;
    StageServices::Current().PlaySe(SoundId::BlockClick);
    // Any nonzero poison becomes 0 and 0 becomes 1, so the mists below follow this one value.
    p->poison = p->poison != 0 ? 0 : 1;
    // Only the mists that follow the switch; the ever-running kind keeps going.
    for (const auto& enemy : GameWorld::enemies)
        if (enemy->kind == ObjectKind::PoisonMist) enemy->active = p->poison != 0 ? 1 : 0;
}

void CPoisonSwitch::Update() { ReleaseUnlessStoodOn(*this, pressed); }

void CPoisonSwitch::Draw() {
    if (state <= 0) return;
    const CPlayer* p = GameWorld::player.get();
    DrawChip(StageSheet::ChipsSmall, p && p->poison != 0 ? 360.0f : 320.0f, 280.0f);
}
