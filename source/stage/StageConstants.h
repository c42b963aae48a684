#pragma once
// Named values that stage code compares with numbers read from map files or stored by the
// loader: the kinds of map objects and enemies, the contact classes of enemies, the codes sent
// through CBase_Object::Signal and Touch, and the scene's sound ids. Plain ints, because the
// file values they meet are plain ints.

namespace ObjectKind {
// Map objects.
constexpr int NormalBlockL = 1;
constexpr int NormalBlockS = 2;
constexpr int Key = 4;
constexpr int ClickBlockL = 11;
constexpr int ClickBlockS = 13;
constexpr int StandClickBlockL = 15;  // switched off only while Nelet stands on it
constexpr int StandClickBlockS = 16;
constexpr int Goal = 21;
constexpr int TimeBlockL = 31;
constexpr int TimeBlockS = 32;
constexpr int ExtendingBlock = 45;
constexpr int Elevator = 51;
constexpr int Door = 64;
constexpr int Needle = 71;         // deadly to Nelet
constexpr int SorvinNeedle = 75;   // deadly to Nelet and Sorvin
constexpr int BreakableBlockL = 81;
constexpr int BreakableBlockS = 82;
constexpr int CrumblingBlockL = 91;
constexpr int CrumblingBlockS = 92;
constexpr int Star = 100;
constexpr int DollBlockL = 101;
constexpr int DollBlockS = 102;
constexpr int Switch = 111;
constexpr int SwitchBlock = 121;
constexpr int Spring = 131;
constexpr int YarrikBlockA = 141;
constexpr int YarrikBlockB = 142;
constexpr int PoisonSwitch = 151;
constexpr int SkivBlock = 161;
constexpr int Creature = 162;  // CMoshu_M
constexpr int River = 171;
constexpr int Axe = 172;
constexpr int Bridge = 173;
constexpr int Lava = 174;
constexpr int GorvyBlock = 181;
constexpr int Crystal = 191;
constexpr int FennilSwitch = 221;

// Enemies, Sorvin, bosses and their shots.
constexpr int Walker = 20;  // 20 to 23
constexpr int Mushroom = 39;
constexpr int Sorvin = 40;
constexpr int Kovvi = 50;
constexpr int KovviIce = 52;
constexpr int KovviVariant = 54;
constexpr int Istrel = 60;
constexpr int Knife = 62;
constexpr int IstrelVariant = 64;
constexpr int Fairy = 70;
constexpr int Yarrik = 80;
constexpr int YarrikVariant = 82;
constexpr int PoisonMist = 90;        // follows the poison switch
constexpr int PoisonMistAlways = 91;
constexpr int Brisqa = 110;
constexpr int BrisqaVariant = 112;
constexpr int BrisqaSecondVariant = 114;
constexpr int Teskel = 120;
constexpr int TeskelVariant = 124;
constexpr int Gorvy = 130;
constexpr int GorvyVariant = 132;
constexpr int GorvyFinal = 134;  // the form with gravity
constexpr int Fennil = 140;
constexpr int Orb = 142;
constexpr int Charm = 144;
constexpr int FennilVariant = 146;

constexpr bool IsBrisqa(int kind) { return kind == Brisqa || kind == BrisqaVariant || kind == BrisqaSecondVariant; }
constexpr bool IsTeskel(int kind) { return kind == Teskel || kind == TeskelVariant; }
}  // namespace ObjectKind

// What happens when Nelet meets an enemy; the loader stores it in CEnemyBASE::contactClass.
namespace ContactClass {
constexpr int Walker = 0;          // deadly from the side, harmless from above
constexpr int StompableWalker = 1; // deadly from the side, stomped from above
constexpr int ShrinkMushroom = 2;
constexpr int GrowMushroom = 3;
constexpr int Sorvin = 4;
constexpr int Kovvi = 50;
constexpr int KovviIce = 52;
constexpr int KovviVariant = 54;
constexpr int Knife = 62;
constexpr int PoisonMist = 90;
constexpr int Brisqa = 110;
constexpr int BrisqaVariant = 112;
constexpr int BrisqaSecondVariant = 114;
constexpr int Teskel = 120;
constexpr int TeskelVariant = 124;
constexpr int Orb = 142;
constexpr int Charm = 144;
}  // namespace ContactClass

// Codes of CBase_Object::Signal and Touch as the hit tests send them.
namespace SignalCode {
constexpr int Press = 1;           // switch walked onto, crumbling started, axe, spring launch, creature
constexpr int PressFromAbove = 2;  // switch landed on: flips even while held
constexpr int Hold = 1;            // Touch: the switch under Nelet counts as held
constexpr int TouchByNelet = 0;    // Touch: crystal or Fennil's switch
constexpr int SpringRefusedNelet = 190;
constexpr int SpringRefusedSorvin = 380;
constexpr int SpringPressed = 6553;
constexpr int SpringReleased = 6554;
}  // namespace SignalCode

// Sound ids of the in-stage scene; 0 is the music.
namespace SoundId {
constexpr int Music = 0;
constexpr int Fall = 1;
constexpr int Death = 2;
constexpr int ClickTurn = 3;
constexpr int BlockClick = 4;
constexpr int Elevator = 5;
constexpr int Grow = 6;
constexpr int WallTurn = 7;
constexpr int KeyTaken = 8;
constexpr int StarTaken = 9;
constexpr int DoorOpened = 10;
constexpr int Break = 11;
constexpr int Clear = 12;
constexpr int TimeStop = 13;
constexpr int Shrink = 14;
constexpr int Stomp = 15;
constexpr int SpringLaunch = 16;
constexpr int CreatureHit = 17;
constexpr int FennilThrow = 18;
constexpr int CharmReflected = 19;
constexpr int CharmDispelled = 20;
constexpr int CharmHitsFennil = 21;
constexpr int BridgeCollapse = 22;
constexpr int FinalBossFalls = 23;
constexpr int Crumble = 24;
constexpr int KnivesFly = 25;
constexpr int BrisqaBeaten = 26;
constexpr int TimeLow = 27;
constexpr int YarrikSwitch = 28;
constexpr int KovviTakesIce = 29;
constexpr int KovviThrows = 30;
constexpr int CrystalTouched = 31;
constexpr int Unused = 32;
}  // namespace SoundId
