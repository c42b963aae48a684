// Every cell code of every layer: what it creates and what the loader does with it.
#include <array>
#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>

#include "source/stage/BossMapBlocks.h"
#include "source/stage/Brisqa.h"
#include "source/stage/ChangingBlocks.h"
#include "source/stage/DollBlocks.h"
#include "source/stage/DoorsKeysSwitches.h"
#include "source/stage/Fennil.h"
#include "source/stage/Gorvy.h"
#include "source/stage/HazardsMovers.h"
#include "source/stage/Istrel.h"
#include "source/stage/Kovvi.h"
#include "source/stage/OrdinaryEnemies.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/Sorvin.h"
#include "source/stage/Teskel.h"
#include "source/stage/Yarrik.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"

namespace stagetest {
namespace {

// Every cell sits in column 2, row 3.
constexpr float kCellX = 80.0f;
// Both layers put column 2 at x 80 and row 3 at y 120, 40 units to a column or row. This holds
// even on the Large layer, whose objects are 80 wide, so every case below can compare positions
// against these two constants.
constexpr float kCellY = 120.0f;

using ObjectCheck = std::function<void(const CBase_Object&)>;
using EnemyCheck = std::function<void(const CEnemyBASE&)>;

// Builds a check that downcasts an object to T and compares one member with `value`, converted to
// the member's type so that an int literal can stand for a bool or enum field. A failed cast ends
// only this lambda, through the ASSERT, so the table loop goes on with its next case.
template <class T, class F, class V>
ObjectCheck Field(F T::*field, V value) {
    return [=](const CBase_Object& o) {
        const auto* t = dynamic_cast<const T*>(&o);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->*field, static_cast<F>(value));
    };
}

// Same as Field, for enemies: it downcasts a CEnemyBASE to T before comparing the member.
template <class T, class F, class V>
EnemyCheck EnemyField(F T::*field, V value) {
    return [=](const CEnemyBASE& e) {
        const auto* t = dynamic_cast<const T*>(&e);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->*field, static_cast<F>(value));
    };
}

// Compares direction and both speeds exactly. Every speed the tables pass is exactly representable
// as a float (0, ±0.5, ±1, ±4), so EXPECT_EQ on floats is sound here.
EnemyCheck Moving(int direction, float vx, float vy) {
    return [=](const CEnemyBASE& e) {
        EXPECT_EQ(e.direction, direction);
        EXPECT_EQ(e.vx, vx);
        EXPECT_EQ(e.vy, vy);
    };
}

// Aggregate order for the table rows: layer, code, expected dynamic type, then kind, width,
// height, solidity and state. Two optional hooks follow: `check` runs on the created object and
// `onPlayer` runs on the player after loading.
struct ObjectCase {
    Layer layer;
    int code;
    std::type_index type;
    int kind, width, height, solidity, state;
    ObjectCheck check = nullptr;
    std::function<void(const CPlayer&)> onPlayer = nullptr;
};

class CellCodeTable : public StageTest {
protected:
    // Each call overwrites the same map file with a single cell at column 2, row 3. It clears the
    // scene's recorded calls and boss flags before loading, so a case sees only what its own load
    // produced and never what an earlier case left behind.
    void LoadOneCell(Layer layer, int code) {
        MapBuilder().Cell(layer, 2, 3, code).Write("data/mainmap/1-1.bin");
        scene.calls.clear();
        scene.bossFlags.clear();
        LoadStage("data/mainmap/1-1.bin");
    }
};

TEST_F(CellCodeTable, MapObjectsOfTheLargeAndBlockLayers) {
    using L = Layer;
    // These helpers turn a table value into a field check; `colour` is generic, so one helper
    // serves every class that has a colour member.
    auto chipB = [](int chip) { return Field(&CNormalBlock_B::chip, chip); };
    auto chipS = [](int chip) { return Field(&CNormalBlock_S::chip, chip); };
    auto colour = [](auto field, int c) { return Field(field, c); };
    // Only the switch's own colour flag may be set, and only for the "on" code. For example,
    // switchFlag(2, true) expects flags 0, 1 and 3 false and flag 2 true. The poison flag must
    // stay 1 in every switch case.
    auto switchFlag = [](int colour, bool on) {
        return [=](const CPlayer& p) {
            for (int c = 0; c < 4; ++c) EXPECT_EQ(p.SwitchFlag(c), c == colour && on) << c;
            EXPECT_EQ(p.poison, 1);
        };
    };
    // The poison switch sets the poison flag to `on` (code 152 gives 0, code 153 gives 1) and must
    // leave all four colour flags off.
    auto poison = [](int on) {
        return [=](const CPlayer& p) {
            EXPECT_EQ(p.poison, on);
            for (int c = 0; c < 4; ++c) EXPECT_FALSE(p.SwitchFlag(c));
        };
    };
    auto needle = [](int direction) { return Field(&CNeedle::direction, direction); };
    // This uses a reference cast, so a wrong type throws std::bad_cast instead of failing softly
    // as Field does. The case then also expects the grow state set up by loading: growing 1 and a
    // wait of 20.
    auto nobiru = [](int variant) {
        return [=](const CBase_Object& o) {
            const auto& b = dynamic_cast<const CNobiruBlock&>(o);
            EXPECT_EQ(b.variant, variant);
            EXPECT_EQ(b.growing, 1);
            EXPECT_EQ(b.wait, 20);
            EXPECT_EQ(b.y, kCellY + 40.0f);  // it grows up from the bottom of its cell
        };
    };
    // One checker serves both sizes of timed block. It tries the large class first; anything else
    // must be the small one, which the reference cast enforces.
    auto timed = [](int phase) {
        return [=](const CBase_Object& o) {
            if (auto* b = dynamic_cast<const CTimeBlock_B*>(&o)) {
                EXPECT_EQ(b->phase, phase);
            } else {
                EXPECT_EQ(dynamic_cast<const CTimeBlock_S&>(o).phase, phase);
            }
        };
    };
    // Shorthand for the two plain-block types that most rows use.
    const std::type_index normalB = typeid(CNormalBlock_B), normalS = typeid(CNormalBlock_S);

    // Codes do not map to kinds one to one: Large codes 1, 3, 5, 201, 203 and 205 all give kind 1
    // and differ only in chip. Timed codes 31 and 33 to 35 start with phase 0, 50, 100 and 150,
    // and only the phase-0 code starts in state 0. Needle codes 71 to 78 come in two kinds of four
    // directions each.
    const ObjectCase cases[] = {
        // Large layer
        {L::Large, 1, normalB, 1, 80, 80, 2, 1, chipB(0)},
        {L::Large, 3, normalB, 1, 80, 80, 2, 1, chipB(1)},
        {L::Large, 5, normalB, 1, 80, 80, 2, 1, chipB(2)},
        {L::Large, 201, normalB, 1, 80, 80, 2, 1, chipB(3)},
        {L::Large, 203, normalB, 1, 80, 80, 2, 1, chipB(4)},
        {L::Large, 205, normalB, 1, 80, 80, 2, 1, chipB(5)},
        {L::Large, 11, typeid(CClickBlock_B), 11, 80, 80, 2, 1},
        {L::Large, 12, typeid(CClickBlock_B), 11, 80, 80, 2, 0},
        {L::Large, 15, typeid(CClickBlock_B), 15, 80, 80, 2, 0},
        {L::Large, 21, typeid(CNormalGoal), 21, 80, 80, 2, 1},
        {L::Large, 31, typeid(CTimeBlock_B), 31, 80, 80, 2, 0, timed(0)},
        {L::Large, 33, typeid(CTimeBlock_B), 31, 80, 80, 2, 1, timed(50)},
        {L::Large, 34, typeid(CTimeBlock_B), 31, 80, 80, 2, 1, timed(100)},
        {L::Large, 35, typeid(CTimeBlock_B), 31, 80, 80, 2, 1, timed(150)},
        {L::Large, 61, typeid(CDoor), 64, 80, 80, 2, 1, colour(&CDoor::colour, 0)},
        {L::Large, 62, typeid(CDoor), 64, 80, 80, 2, 1, colour(&CDoor::colour, 1)},
        {L::Large, 63, typeid(CDoor), 64, 80, 80, 2, 1, colour(&CDoor::colour, 2)},
        {L::Large, 81, typeid(CKowareBlockB), 81, 80, 80, 2, 1},
        {L::Large, 91, typeid(CKuzureBlockB), 91, 80, 80, 2, 1},
        {L::Large, 101, typeid(CTassikBlockB), 101, 80, 80, 0, 1},
        {L::Large, 163, typeid(CMoshu_M), 162, 80, 80, 2, 1, Field(&CMoshu_M::facing, 6)},
        {L::Large, 164, typeid(CMoshu_M), 162, 80, 80, 2, 1, Field(&CMoshu_M::facing, 4)},
        {L::Large, 192, typeid(CGorvyCrystal), 191, 80, 80, 2, 1, colour(&CGorvyCrystal::colour, 0)},
        {L::Large, 193, typeid(CGorvyCrystal), 191, 80, 80, 2, 1, colour(&CGorvyCrystal::colour, 1)},
        {L::Large, 194, typeid(CGorvyCrystal), 191, 80, 80, 2, 1, colour(&CGorvyCrystal::colour, 2)},
        {L::Large, 195, typeid(CGorvyCrystal), 191, 80, 80, 2, 1, colour(&CGorvyCrystal::colour, 3)},
        // Block layer
        {L::Block, 2, normalS, 2, 40, 40, 2, 1, chipS(0)},
        {L::Block, 4, normalS, 2, 40, 40, 2, 1, chipS(1)},
        {L::Block, 6, normalS, 2, 40, 40, 2, 1, chipS(2)},
        {L::Block, 7, normalS, 2, 40, 40, 2, 1, chipS(3)},
        {L::Block, 8, normalS, 2, 40, 40, 2, 1, chipS(4)},
        {L::Block, 9, normalS, 2, 40, 40, 2, 1, chipS(5)},
        {L::Block, 202, normalS, 2, 40, 40, 2, 1, chipS(9)},
        {L::Block, 204, normalS, 2, 40, 40, 2, 1, chipS(10)},
        {L::Block, 206, normalS, 2, 40, 40, 2, 1, chipS(11)},
        {L::Block, 208, normalS, 2, 40, 40, 2, 1, chipS(12)},
        {L::Block, 210, normalS, 2, 40, 40, 2, 1, chipS(13)},
        {L::Block, 13, typeid(CClickBlock_S), 13, 40, 40, 2, 1},
        {L::Block, 14, typeid(CClickBlock_S), 13, 40, 40, 2, 0},
        {L::Block, 16, typeid(CClickBlock_S), 16, 40, 40, 2, 0},
        {L::Block, 32, typeid(CTimeBlock_S), 32, 40, 40, 2, 0, timed(0)},
        {L::Block, 36, typeid(CTimeBlock_S), 32, 40, 40, 2, 1, timed(50)},
        {L::Block, 37, typeid(CTimeBlock_S), 32, 40, 40, 2, 1, timed(100)},
        {L::Block, 38, typeid(CTimeBlock_S), 32, 40, 40, 2, 1, timed(150)},
        {L::Block, 41, typeid(CNobiruBlock), 45, 40, 0, 2, 1, nobiru(1)},
        {L::Block, 42, typeid(CNobiruBlock), 45, 40, 0, 2, 1, nobiru(0)},
        {L::Block, 43, typeid(CNobiruBlock), 45, 40, 0, 2, 1, nobiru(2)},
        {L::Block, 44, typeid(CNobiruBlock), 45, 40, 0, 2, 1, nobiru(3)},
        {L::Block, 51, typeid(CElevator), 51, 40, 40, 2, 1},
        {L::Block, 71, typeid(CNeedle), 71, 40, 40, 2, 1, needle(8)},
        {L::Block, 72, typeid(CNeedle), 71, 40, 40, 2, 1, needle(6)},
        {L::Block, 73, typeid(CNeedle), 71, 40, 40, 2, 1, needle(2)},
        {L::Block, 74, typeid(CNeedle), 71, 40, 40, 2, 1, needle(4)},
        {L::Block, 75, typeid(CNeedle), 75, 40, 40, 2, 1, needle(8)},
        {L::Block, 76, typeid(CNeedle), 75, 40, 40, 2, 1, needle(6)},
        {L::Block, 77, typeid(CNeedle), 75, 40, 40, 2, 1, needle(2)},
        {L::Block, 78, typeid(CNeedle), 75, 40, 40, 2, 1, needle(4)},
        {L::Block, 82, typeid(CKowareBlockS), 82, 40, 40, 2, 1},
        {L::Block, 92, typeid(CKuzureBlockS), 92, 40, 40, 2, 1},
        {L::Block, 102, typeid(CTassikBlockS), 102, 40, 40, 0, 1},
        {L::Block, 112, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 0), switchFlag(0, false)},
        {L::Block, 113, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 0), switchFlag(0, true)},
        {L::Block, 114, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 1), switchFlag(1, false)},
        {L::Block, 115, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 1), switchFlag(1, true)},
        {L::Block, 116, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 2), switchFlag(2, false)},
        {L::Block, 117, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 2), switchFlag(2, true)},
        {L::Block, 118, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 3), switchFlag(3, false)},
        {L::Block, 119, typeid(COnOffSwitch), 111, 40, 40, 2, 1, colour(&COnOffSwitch::colour, 3), switchFlag(3, true)},
        // Alone on a map, a switch block's colour flag is at its reset value: off.
        {L::Block, 122, typeid(COnOffSwitchBlock), 121, 40, 40, 2, 0, colour(&COnOffSwitchBlock::colour, 0)},
        {L::Block, 123, typeid(COnOffSwitchBlock), 121, 40, 40, 2, 0, colour(&COnOffSwitchBlock::colour, 1)},
        {L::Block, 124, typeid(COnOffSwitchBlock), 121, 40, 40, 2, 0, colour(&COnOffSwitchBlock::colour, 2)},
        {L::Block, 125, typeid(COnOffSwitchBlock), 121, 40, 40, 2, 0, colour(&COnOffSwitchBlock::colour, 3)},
        {L::Block, 131, typeid(CBaneBlock), 131, 40, 40, 2, 1},
        {L::Block, 141, typeid(CYarrikBlock), 141, 40, 40, 2, 0},
        {L::Block, 142, typeid(CYarrikBlock), 142, 40, 40, 2, 0},
        {L::Block, 152, typeid(CPoisonSwitch), 151, 40, 40, 2, 1, Field(&CPoisonSwitch::variant, 0), poison(0)},
        {L::Block, 153, typeid(CPoisonSwitch), 151, 40, 40, 2, 1, Field(&CPoisonSwitch::variant, 0), poison(1)},
        {L::Block, 161, typeid(CSkivBlock), 161, 40, 40, 2, 1},
        {L::Block, 171, typeid(CRiver), 171, 40, 80, 0, 1},
        {L::Block, 172, typeid(CAxe), 172, 40, 40, 2, 1},
        {L::Block, 173, typeid(CBridge), 173, 40, 40, 2, 1},
        {L::Block, 174, typeid(CYougan), 174, 40, 80, 0, 1},
        {L::Block, 182, typeid(CGorvyBlock), 181, 40, 40, 2, 1, colour(&CGorvyBlock::colour, 0)},
        {L::Block, 183, typeid(CGorvyBlock), 181, 40, 40, 2, 1, colour(&CGorvyBlock::colour, 1)},
        {L::Block, 184, typeid(CGorvyBlock), 181, 40, 40, 2, 1, colour(&CGorvyBlock::colour, 2)},
        {L::Block, 185, typeid(CGorvyBlock), 181, 40, 40, 2, 1, colour(&CGorvyBlock::colour, 3)},
        {L::Block, 221, typeid(CFennilSwitch), 221, 40, 40, 2, 1, Field(&CFennilSwitch::variant, 0)},
        {L::Block, 222, typeid(CFennilSwitch), 221, 40, 40, 2, 1, Field(&CFennilSwitch::variant, 1)},
        // Object layer: keys and stars are map objects.
        {L::Object, 1, typeid(CKeyObj), 4, 40, 40, 1, 1, colour(&CKeyObj::colour, 0)},
        {L::Object, 2, typeid(CKeyObj), 4, 40, 40, 1, 1, colour(&CKeyObj::colour, 1)},
        {L::Object, 3, typeid(CKeyObj), 4, 40, 40, 1, 1, colour(&CKeyObj::colour, 2)},
        {L::Object, 100, typeid(CStarObj), 100, 40, 40, 1, 1, Field(&CStarObj::variant, 0)},
    };

    // Each row loads its own one-cell map and must yield exactly one map object and no enemy.
    for (const ObjectCase& c : cases) {
        // Labels every failure with its layer and code, since all rows share one test body.
        SCOPED_TRACE("layer " + std::to_string(int(c.layer)) + " code " + std::to_string(c.code));
        LoadOneCell(c.layer, c.code);
        // An ASSERT here leaves the whole test, so the rows after a count mismatch are not
        // checked.
        ASSERT_EQ(GameWorld::objects.size(), 1u);
        EXPECT_TRUE(GameWorld::enemies.empty());
        const CBase_Object& o = *GameWorld::objects.front();
        // The mangled type name is printed to tell which class was built instead.
        EXPECT_EQ(std::type_index(typeid(o)), c.type) << typeid(o).name();
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.solidity, c.solidity);
        EXPECT_EQ(o.state, c.state);
        // No loaded object may start out waiting on a hold-off.
        EXPECT_EQ(o.holdOff, 0);
        EXPECT_EQ(o.x, kCellX);
        // Kind 45 is the extending block, whose y the loader moves 40 down to the bottom of its
        // cell. That y is checked by the `nobiru` helper instead.
        if (c.kind != 45) {
            EXPECT_EQ(o.y, kCellY);
        }
        if (c.check) c.check(o);
        if (c.onPlayer) c.onPlayer(*GameWorld::player);
        // Loading a map object must make no scene call, unlike the bosses in the next test.
        EXPECT_TRUE(scene.calls.empty());
    }
}

// `bossFlag` is set only for rows whose load must record exactly that one boss flag. `companions`
// counts the extra enemies that follow the main one in GameWorld::enemies.
struct EnemyCase {
    int code;
    std::type_index type;
    int kind, contactClass, width, height, active;
    std::optional<int> bossFlag;
    EnemyCheck check = nullptr;
    int companions = 0;  // enemies created behind it
};

TEST_F(CellCodeTable, EnemiesSorvinAndBossesOfTheObjectLayer) {
    // Mushroom type 0 to 5 follows the code (31 to 36). Within each group of three, the start is 5
    // with no speed, then 4 moving at −1, then 6 moving at +1; contact class is 2 for types 0 to 2
    // and 3 for types 3 to 5.
    auto kinoko = [](int type, int direction, float vx) {
        return [=](const CEnemyBASE& e) {
            EXPECT_EQ(e.type, type);
            Moving(direction, vx, 0.0f)(e);
            EXPECT_EQ(e.walkSpeed, 1.0f);
        };
    };
    // Sorvin walks at half speed, so his moving speeds are ±0.5. He also starts with `moved` set
    // and the fixed eight-entry frame table.
    auto sorvin = [](int type, int direction, float vx) {
        return [=](const CEnemyBASE& e) {
            EXPECT_EQ(e.type, type);
            Moving(direction, vx, 0.0f)(e);
            EXPECT_EQ(e.walkSpeed, 0.5f);
            EXPECT_EQ(e.moved, 1);
            EXPECT_EQ(e.frameTable, (std::array<int, 8>{0, 1, 2, 0, 1, 2, 0, 1}));
        };
    };
    // Codes 24 to 27 build the same kinds as 20 to 23 (kind = code − 4) but face 4 and move at −1
    // instead of facing 6 and moving at +1.
    auto walking = [](int direction, float vx) {
        return [=](const CEnemyBASE& e) {
            Moving(direction, vx, 0.0f)(e);
            EXPECT_EQ(e.walkSpeed, 1.0f);
            EXPECT_EQ(e.vSpeed, 2.0f);
        };
    };
    // Each fairy code moves along exactly one axis: codes 71 and 72 move in x, codes 73 and 74
    // move in y.
    auto fairy = [](int direction, float vx, float vy) {
        return [=](const CEnemyBASE& e) {
            Moving(direction, vx, vy)(e);
            EXPECT_EQ(e.walkSpeed, 1.0f);
            EXPECT_EQ(e.vSpeed, 1.0f);
            EXPECT_EQ(e.walking, 1);
        };
    };
    auto boss = [](int hp) { return [=](const CEnemyBASE& e) { EXPECT_EQ(e.hp, hp); }; };
    // Teskel codes share two kinds (121 and 122 give kind 120; 125 and 126 give kind 124). Within
    // a kind, the odd code faces 6 at +4 and the even code faces 4 at −4.
    auto teskel = [](int direction, float vx) {
        return [=](const CEnemyBASE& e) {
            Moving(direction, vx, 0.0f)(e);
            EXPECT_EQ(e.hp, 3);
            EXPECT_EQ(e.walkSpeed, 4.0f);
            EXPECT_EQ(e.vSpeed, 1.0f);
        };
    };
    // A captureless lambda that converts to EnemyCheck like the factories above; both Fennil codes
    // expect the same start values.
    auto fennil = [](const CEnemyBASE& e) {
        EXPECT_EQ(e.hp, 9);
        EXPECT_EQ(e.direction, 4);
        EXPECT_EQ(e.counter, 329);
        EXPECT_EQ(e.blocked, 0);
    };
    const std::type_index walker = typeid(CEnemy), mushroom = typeid(CKinokoObj);

    // The boss flag follows the code for Kovvi (code 54 gives kind 50 but flag 54). It follows the
    // kind for Teskel (code 121 gives flag 120). Kovvi brings 3 companions and Fennil brings 20,
    // so these rows expect 4 and 21 enemies.
    const EnemyCase cases[] = {
        {20, walker, 20, 0, 40, 38, 1, {}, walking(6, 1.0f)},
        {21, walker, 21, 0, 40, 38, 1, {}, walking(6, 1.0f)},
        {22, walker, 22, 1, 40, 38, 1, {}, walking(6, 1.0f)},
        {23, walker, 23, 1, 40, 38, 1, {}, walking(6, 1.0f)},
        {24, walker, 20, 0, 40, 38, 1, {}, walking(4, -1.0f)},
        {25, walker, 21, 0, 40, 38, 1, {}, walking(4, -1.0f)},
        {26, walker, 22, 1, 40, 38, 1, {}, walking(4, -1.0f)},
        {27, walker, 23, 1, 40, 38, 1, {}, walking(4, -1.0f)},
        {31, mushroom, 39, 2, 40, 38, 1, {}, kinoko(0, 5, 0.0f)},
        {32, mushroom, 39, 2, 40, 38, 1, {}, kinoko(1, 4, -1.0f)},
        {33, mushroom, 39, 2, 40, 38, 1, {}, kinoko(2, 6, 1.0f)},
        {34, mushroom, 39, 3, 40, 38, 1, {}, kinoko(3, 5, 0.0f)},
        {35, mushroom, 39, 3, 40, 38, 1, {}, kinoko(4, 4, -1.0f)},
        {36, mushroom, 39, 3, 40, 38, 1, {}, kinoko(5, 6, 1.0f)},
        {41, typeid(CSorvinObj), 40, 4, 40, 78, 1, {}, sorvin(0, 5, 0.0f)},
        {42, typeid(CSorvinObj), 40, 4, 40, 78, 1, {}, sorvin(1, 4, -0.5f)},
        {43, typeid(CSorvinObj), 40, 4, 40, 78, 1, {}, sorvin(2, 6, 0.5f)},
        {44, typeid(CSorvinObj), 40, 4, 40, 78, 1, {}, sorvin(3, 8, 0.0f)},
        {71, typeid(CYousei), 70, 70, 40, 38, 1, {}, fairy(6, 1.0f, 0.0f)},
        {72, typeid(CYousei), 70, 70, 40, 38, 1, {}, fairy(4, -1.0f, 0.0f)},
        {73, typeid(CYousei), 70, 70, 40, 38, 1, {}, fairy(8, 0.0f, -1.0f)},
        {74, typeid(CYousei), 70, 70, 40, 38, 1, {}, fairy(2, 0.0f, 1.0f)},
        // Without a poison switch the poison flag is on, so both mists start active.
        {90, typeid(CPoisonMist), 90, 90, 40, 40, 1, {}, Moving(5, 0.0f, 0.0f)},
        {91, typeid(CPoisonMist), 91, 90, 40, 40, 1, {}, Moving(5, 0.0f, 0.0f)},
        {50, typeid(CKovvi), 50, 50, 65, 80, 1, 50, boss(3), 3},
        {54, typeid(CKovvi), 50, 50, 65, 80, 1, 54, boss(3), 3},
        {60, typeid(CIstrel), 60, 60, 40, 80, 1, 60, boss(1)},
        {64, typeid(CIstrel), 64, 64, 40, 80, 1, 64, boss(1)},
        {80, typeid(CYarrik), 80, 80, 65, 78, 1, 80, boss(3)},
        {82, typeid(CYarrik), 82, 82, 65, 78, 1, 82, boss(3)},
        {110, typeid(CBrisqa), 110, 110, 65, 78, 1, 110, boss(3)},
        {112, typeid(CBrisqa), 112, 112, 65, 78, 1, 112, boss(3)},
        {114, typeid(CBrisqa), 114, 114, 65, 78, 1, 114, boss(3)},
        {121, typeid(CTeskel), 120, 120, 40, 78, 1, 120, teskel(6, 4.0f)},
        {122, typeid(CTeskel), 120, 120, 40, 78, 1, 120, teskel(4, -4.0f)},
        {125, typeid(CTeskel), 124, 124, 40, 78, 1, 124, teskel(6, 4.0f)},
        {126, typeid(CTeskel), 124, 124, 40, 78, 1, 124, teskel(4, -4.0f)},
        {130, typeid(CGorvy), 130, 130, 65, 80, 1, 130, boss(4)},
        {132, typeid(CGorvy), 132, 132, 65, 80, 1, 132, boss(4)},
        {134, typeid(CGorvy), 134, 134, 65, 80, 1, 134, boss(4)},
        {140, typeid(CFennil), 140, 140, 70, 80, 1, 140, fennil, 20},
        {146, typeid(CFennil), 146, 146, 70, 80, 1, 146, fennil, 20},
    };

    for (const EnemyCase& c : cases) {
        SCOPED_TRACE("object code " + std::to_string(c.code));
        LoadOneCell(Layer::Object, c.code);
        // Object-layer enemy codes must create no map object.
        EXPECT_TRUE(GameWorld::objects.empty());
        // The main enemy comes first; companions follow it, and the next test checks them.
        ASSERT_EQ(GameWorld::enemies.size(), std::size_t(1 + c.companions));
        const CEnemyBASE& e = *GameWorld::enemies.front();
        EXPECT_EQ(std::type_index(typeid(e)), c.type) << typeid(e).name();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.contactClass, c.contactClass);
        EXPECT_EQ(e.width, c.width);
        EXPECT_EQ(e.height, c.height);
        EXPECT_EQ(e.active, c.active);
        EXPECT_EQ(e.x, kCellX);
        EXPECT_EQ(e.y, kCellY);
        // At load the pending position equals the current one, so the first frame starts from the
        // cell.
        EXPECT_EQ(e.nextX, kCellX);
        EXPECT_EQ(e.nextY, kCellY);
        EXPECT_EQ(e.dying, 0);
        if (c.check) c.check(e);
        // Boss rows compare the whole list, so a boss must record its flag exactly once. Other
        // rows expect no scene call at all.
        if (c.bossFlag)
            EXPECT_EQ(scene.bossFlags, std::vector<int>{*c.bossFlag});
        else
            EXPECT_TRUE(scene.calls.empty());
    }
}

// Code 50 must put three CKovviIce companions at indices 1 to 3, with type 0, 1, 2 matching their
// order. They are inactive, have no hp, and sit at the origin, not in the boss's cell.
TEST_F(CellCodeTable, BossCompanionsStandBehindTheirBoss) {
    LoadOneCell(Layer::Object, 50);
    ASSERT_EQ(GameWorld::enemies.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        const auto* ice = dynamic_cast<const CKovviIce*>(GameWorld::enemies[1 + std::size_t(i)].get());
        ASSERT_NE(ice, nullptr);
        EXPECT_EQ(ice->kind, 52);
        EXPECT_EQ(ice->contactClass, 52);
        EXPECT_EQ(ice->type, i);
        EXPECT_EQ(ice->active, 0);
        EXPECT_EQ(ice->hp, 0);
        EXPECT_EQ(ice->width, 40);
        EXPECT_EQ(ice->height, 38);
        EXPECT_EQ(ice->x, 0.0f);
        EXPECT_EQ(ice->y, 0.0f);
    }

    // Code 146 gives 21 enemies: Fennil at index 0, ten COnmyo at indices 1 to 10, then ten COfuda
    // at indices 11 to 20.
    LoadOneCell(Layer::Object, 146);
    ASSERT_EQ(GameWorld::enemies.size(), 21u);
    for (std::size_t i = 1; i <= 10; ++i) {
        const auto* orb = dynamic_cast<const COnmyo*>(GameWorld::enemies[i].get());
        ASSERT_NE(orb, nullptr) << i;
        EXPECT_EQ(orb->kind, 142);
        EXPECT_EQ(orb->contactClass, 142);
        EXPECT_EQ(orb->width, 80);
        EXPECT_EQ(orb->height, 78);
        EXPECT_EQ(orb->vx, 1.5f);
        EXPECT_EQ(orb->vy, 0.0f);
        EXPECT_EQ(orb->walkSpeed, 1.5f);
        EXPECT_EQ(orb->vSpeed, 2.0f);
        EXPECT_EQ(orb->direction, 6);
        EXPECT_EQ(orb->walking, 1);
        EXPECT_EQ(orb->moved, 1);
        EXPECT_EQ(orb->active, 0);
    }
    for (std::size_t i = 11; i <= 20; ++i) {
        const auto* charm = dynamic_cast<const COfuda*>(GameWorld::enemies[i].get());
        ASSERT_NE(charm, nullptr) << i;
        EXPECT_EQ(charm->kind, 144);
        EXPECT_EQ(charm->contactClass, 144);
        EXPECT_EQ(charm->width, 40);
        EXPECT_EQ(charm->height, 40);
        EXPECT_EQ(charm->direction, 6);
        EXPECT_EQ(charm->active, 0);
    }
}

// Start cells place the player and build nothing else. Code 11 faces right (facing 0, direction 6,
// vx +1.5) and code 12 faces left (facing 1, direction 4, vx −1.5).
TEST_F(CellCodeTable, PlayerStartCellsCreateNothing) {
    LoadOneCell(Layer::Object, 11);
    EXPECT_TRUE(GameWorld::objects.empty());
    EXPECT_TRUE(GameWorld::enemies.empty());
    const CPlayer& right = *GameWorld::player;
    EXPECT_EQ(right.x, kCellX);
    EXPECT_EQ(right.y, kCellY);
    EXPECT_EQ(right.nextX, kCellX);
    EXPECT_EQ(right.nextY, kCellY);
    EXPECT_EQ(right.facing, 0);
    EXPECT_EQ(right.direction, 6);
    EXPECT_EQ(right.vx, 1.5f);

    LoadOneCell(Layer::Object, 12);
    // The player is read again after the second load rather than reusing `right`.
    const CPlayer& left = *GameWorld::player;
    EXPECT_EQ(left.x, kCellX);
    EXPECT_EQ(left.facing, 1);
    EXPECT_EQ(left.direction, 4);
    EXPECT_EQ(left.vx, -1.5f);
}

TEST_F(CellCodeTable, UnknownCodesCreateNothing) {
    // These are codes between valid ones (Large 2, Block 3), kinds that are not codes (Large 162,
    // Block 111, 121 and 151, Object 52 and 120), one past a range (Block 223), and the extreme
    // values −1 and INT_MAX.
    const std::pair<Layer, int> unknown[] = {
        {Layer::Large, 2},   {Layer::Large, 13},  {Layer::Large, 32},   {Layer::Large, 162},
        {Layer::Large, -1},  {Layer::Block, 1},   {Layer::Block, 3},    {Layer::Block, 111},
        {Layer::Block, 121}, {Layer::Block, 151}, {Layer::Block, 223},  {Layer::Object, 4},
        {Layer::Object, 13}, {Layer::Object, 28}, {Layer::Object, 52},  {Layer::Object, 62},
        {Layer::Object, 99}, {Layer::Object, 120}, {Layer::Object, 0x7FFFFFFF},
    };
    for (auto [layer, code] : unknown) {
        SCOPED_TRACE("layer " + std::to_string(int(layer)) + " code " + std::to_string(code));
        LoadOneCell(layer, code);
        EXPECT_TRUE(GameWorld::objects.empty());
        EXPECT_TRUE(GameWorld::enemies.empty());
        EXPECT_TRUE(scene.calls.empty());
        // With no start cell on the map, the player keeps x 0.
        EXPECT_EQ(GameWorld::player->x, 0.0f);
    }
}

}  // namespace
}  // namespace stagetest
