// Doors, keys, stars, coloured switches, switch blocks and the poison switch, in whole stages
// run frame by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/DoorsKeysSwitches.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::ObjectsOf;
using stagetest::RecordingCanvas;

constexpr char kFloor[] = "################";

// A 640 x 480 map: Nelet starts at column 1 of row 9 facing right, on a floor of small blocks in
// row 11 (top y = 440); `floor` replaces that row, with '#' a block and `mark` the cell `code`.
MapBuilder Room(const std::string& floor = kFloor, char mark = '#', int code = 2) {
    MapBuilder map;
    map.Legend('#', 2).Legend(mark, code).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", floor});
    map.Cell(Layer::Object, 1, 9, 11);
    return map;
}

using DoorsKeysSwitches = stagetest::PlayTest;

// A key of each colour opens one door of that colour, and only one: the second door of the
// colour is a wall, and so is a door of another colour.
TEST_F(DoorsKeysSwitches, EachKeyOpensOneDoorOfItsOwnColour) {
    for (int colour = 0; colour < 3; ++colour) {
        SCOPED_TRACE(colour);
        const int other = (colour + 1) % 3;
        // Key at column 3; doors of its colour at columns 5 and 9 (80 wide); another colour at 13.
        Play(Room()
                 .Cell(Layer::Object, 3, 10, 1 + colour)
                 .Cell(Layer::Large, 5, 9, 61 + colour)
                 .Cell(Layer::Large, 9, 9, 61 + colour));
        const auto doors = ObjectsOf<CDoor>();
        ASSERT_EQ(doors.size(), 2u);
        EXPECT_EQ(doors[0]->GetVariant(), colour);

        stepper.RunUntil([&] { return Nelet().keys[std::size_t(colour)] == 1; }, 120);
        EXPECT_EQ(Nelet().keys[std::size_t(colour)], 1);
        EXPECT_EQ(Nelet().keys[std::size_t(other)], 0);
        EXPECT_EQ(ObjectsOf<CKeyObj>()[0]->state, 0);
        EXPECT_EQ(SoundCount(SoundId::KeyTaken), 1);

        float furthest = 0.0f;
        for (int i = 0; i < 400; ++i) {
            stepper.Step();
            furthest = std::max(furthest, Nelet().x);
        }
        EXPECT_EQ(doors[0]->state, 0);
        EXPECT_EQ(doors[1]->state, 1);
        EXPECT_EQ(Nelet().keys[std::size_t(colour)], 0);
        EXPECT_EQ(SoundCount(SoundId::DoorOpened), 1);
        EXPECT_LT(furthest, 360.0f) << "she went into the second door";
        EXPECT_EQ(Nelet().dead, 0);
    }

    // A key of one colour leaves a door of another colour shut.
    Play(Room().Cell(Layer::Object, 3, 10, 1).Cell(Layer::Large, 5, 9, 62));
    stepper.Run(300);
    EXPECT_EQ(ObjectsOf<CDoor>()[0]->state, 1);
    EXPECT_EQ(Nelet().keys[0], 1);
    EXPECT_EQ(SoundCount(SoundId::DoorOpened), 0);
}

TEST_F(DoorsKeysSwitches, DoorsKeysAndStarsDrawTheirColourUntilTheyAreUsed) {
    Play(Room()
             .Cell(Layer::Large, 2, 2, 61)
             .Cell(Layer::Large, 4, 2, 62)
             .Cell(Layer::Large, 6, 2, 63)
             .Cell(Layer::Object, 2, 6, 1)
             .Cell(Layer::Object, 3, 6, 2)
             .Cell(Layer::Object, 4, 6, 3)
             .Cell(Layer::Object, 5, 6, 100));
    View.CameraX = 10.0f;
    RecordingCanvas canvas;
    for (const auto& object : GameWorld::objects) object->Draw();
    struct Seen {
        StageSheet sheet;
        float dx, dy, sx, sy, w;
    };
    const std::vector<Seen> expected = {
        {StageSheet::ChipsLarge, 70, 80, 0, 240, 80},  {StageSheet::ChipsLarge, 150, 80, 80, 240, 80},
        {StageSheet::ChipsLarge, 230, 80, 160, 240, 80}, {StageSheet::ChipsSmall, 70, 240, 0, 80, 40},
        {StageSheet::ChipsSmall, 110, 240, 40, 80, 40}, {StageSheet::ChipsSmall, 150, 240, 80, 80, 40},
        {StageSheet::ChipsSmall, 190, 240, 120, 80, 40},
    };
    std::vector<RecordingCanvas::Quad> items;
    for (const auto& q : canvas.quads)
        if (q.dst.y < 300.0f) items.push_back(q);  // not the floor
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].sheet, expected[i].sheet);
        EXPECT_EQ(items[i].dst.x, expected[i].dx);
        EXPECT_EQ(items[i].dst.y, expected[i].dy);
        EXPECT_EQ(items[i].dst.w, expected[i].w);
        EXPECT_EQ(items[i].src.x, expected[i].sx);
        EXPECT_EQ(items[i].src.y, expected[i].sy);
        EXPECT_EQ(items[i].src.w, expected[i].w);
    }

    // Used ones, and those of a colour outside the table, draw nothing.
    for (const auto& object : GameWorld::objects)
        if (object->kind != ObjectKind::NormalBlockS) object->state = 0;
    CKeyObj strangeKey;
    strangeKey.Init(3, 0.0, 0.0);
    CDoor strangeDoor;
    strangeDoor.Init(-1, 0.0, 0.0);
    canvas.quads.clear();
    for (const auto& object : GameWorld::objects) object->Draw();
    strangeKey.Draw();
    strangeDoor.Draw();
    for (const auto& q : canvas.quads) EXPECT_GE(q.dst.y, 300.0f);
}

TEST_F(DoorsKeysSwitches, StarsAreCollectedAndCountedAgainstTheMapsTotal) {
    Play(Room().Legend('s', 100).Draw(Layer::Object, {"", "", "", "", "", "", "", "", "", "", "...ss.s..s"}));
    EXPECT_EQ(Nelet().starTotal, 4);
    ASSERT_EQ(ObjectsOf<CStarObj>().size(), 4u);
    stepper.Run(300);
    EXPECT_EQ(Nelet().starsGot, 4);
    EXPECT_EQ(Nelet().starsGot, Nelet().starTotal);
    EXPECT_EQ(SoundCount(SoundId::StarTaken), 4);
    for (const CStarObj* star : ObjectsOf<CStarObj>()) EXPECT_EQ(star->state, 0);
}

// The loader gives every switch block its colour's flag as the colour's last switch in the file
// leaves it, wherever the block stands in the file.
TEST_F(DoorsKeysSwitches, LoaderGivesSwitchBlocksTheLastSwitchOfTheirColour) {
    struct Case {
        const char* name;
        std::string row;  // block layer row 2: 'b' a block of colour 0, 'c' colour 2
        int colour0, colour2;
    };
    const Case cases[] = {
        {"a block before its set switch", "b..S", 1, 0},
        {"a block after its set switch", "S..b", 1, 0},
        {"the last of two switches wins (clear)", "b.S.C", 0, 0},
        {"the last of two switches wins (set)", "C.b.S", 1, 0},
        {"a colour without a switch stays off", "c.S", 1, 0},
        {"colours apart", "bcs", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapBuilder map = Room();
        map.Legend('b', 122).Legend('c', 124).Legend('S', 113).Legend('C', 112).Legend('s', 117);
        map.Draw(Layer::Block, {"", "", c.row, "", "", "", "", "", "", "", "", kFloor});
        Play(map);
        for (const COnOffSwitchBlock* block : ObjectsOf<COnOffSwitchBlock>())
            EXPECT_EQ(block->state, block->colour == 0 ? c.colour0 : c.colour2) << "colour " << block->colour;
        EXPECT_EQ(Nelet().SwitchFlag(0), c.colour0 == 1);
    }
}

// Walking onto a switch flips it once; standing on it holds it; walking off releases it, and
// walking back on flips it again. The blocks of its colour follow, and one that came on in her
// way turns her back.
TEST_F(DoorsKeysSwitches, WalkingOntoASwitchFlipsItOncePerVisit) {
    // Switch of colour 1 (flag clear) in the floor at column 4; a block of colour 1 at column
    // 9 of row 10, in her way once solid; a block of colour 0 that never changes.
    MapBuilder map = Room("####W###########", 'W', 114);
    map.Legend('o', 123).Legend('z', 122);
    map.Draw(Layer::Block, {"", "", "", "", "", "", "", "z", "", "", ".........o", "####W###########"});
    Play(map);
    COnOffSwitch& sw = *ObjectsOf<COnOffSwitch>()[0];
    const auto blocks = ObjectsOf<COnOffSwitchBlock>();
    ASSERT_EQ(blocks.size(), 2u);
    const COnOffSwitchBlock& wall = blocks[0]->colour == 1 ? *blocks[0] : *blocks[1];
    const COnOffSwitchBlock& other = blocks[0]->colour == 1 ? *blocks[1] : *blocks[0];
    EXPECT_EQ(wall.state, 0);

    // Her centre reaches the switch's centre line (x 180) at x 160: flipped once, held.
    std::vector<int> flips;
    bool prevFlag = false;
    float furthest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        stepper.Step();
        furthest = std::max(furthest, Nelet().x);
        const bool flag = Nelet().SwitchFlag(1);
        if (flag != prevFlag) flips.push_back(frame);
        prevFlag = flag;
        if (flips.size() == 1 && frame == flips[0] + 5) {
            EXPECT_EQ(sw.pressed, 1) << "she still stands on it";
            EXPECT_EQ(wall.state, 1);
        }
    }
    // Over, back at the new wall, over again (off), and on toward the left wall and back.
    ASSERT_GE(flips.size(), 3u);
    EXPECT_EQ(SoundCount(SoundId::BlockClick), int(flips.size()));
    EXPECT_LT(furthest, 360.0f) << "the block that came on stopped her";
    EXPECT_GT(flips[1] - flips[0], 60) << "each visit flips once";
    EXPECT_EQ(other.state, 0);
    EXPECT_EQ(Nelet().dead, 0);
}

// A landing flips a coloured switch even while it is held; the poison switch stays as it is.
TEST_F(DoorsKeysSwitches, ALandingFlipsAHeldColouredSwitchButNotThePoisonSwitch) {
    struct Case {
        const char* name;
        int code;
        bool held;
        bool flips;
    };
    const Case cases[] = {
        {"coloured, free", 112, false, true},
        {"coloured, held", 112, true, true},
        {"poison, free", 152, false, true},
        {"poison, held", 152, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapBuilder map = Room("####X###########", 'X', c.code);
        map.Cell(Layer::Object, 1, 9, 0).Cell(Layer::Object, 4, 3, 11);  // she drops from above
        Play(map);
        CBase_Object& sw = *stagetest::ObjectAt(160.0f, 440.0f);
        ASSERT_TRUE(sw.kind == ObjectKind::Switch || sw.kind == ObjectKind::PoisonSwitch);
        const bool before = sw.kind == ObjectKind::Switch ? Nelet().SwitchFlag(0) : Nelet().poison != 0;
        // Held: something keeps it down through every frame until she has landed.
        for (int frame = 0; frame < 400 && Nelet().landed == 0; ++frame) {
            if (c.held) sw.Touch(SignalCode::Hold);
            stepper.Step();
        }
        const bool after = sw.kind == ObjectKind::Switch ? Nelet().SwitchFlag(0) : Nelet().poison != 0;
        EXPECT_EQ(after != before, c.flips);
        EXPECT_EQ(SoundCount(SoundId::BlockClick), c.flips ? 1 : 0);
    }
}

// Sorvin standing on a switch holds it down after he pressed it, so Nelet's signal cannot flip
// it; once he dies (or leaves the game) it is free again. Other enemies hold nothing.
TEST_F(DoorsKeysSwitches, SorvinHoldsASwitchUntilHeDies) {
    struct Case {
        const char* name;
        void (*change)(CEnemyBASE&);
    };
    const Case cases[] = {
        {"thrown off by a needle", [](CEnemyBASE& s) { s.dying = 1; }},
        {"gone", [](CEnemyBASE& s) { s.active = 0; }},
        {"walked off", [](CEnemyBASE& s) { s.x = s.nextX = 400.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nelet far off in the top-left corner; Sorvin (standing) on the switch at column 8.
        MapBuilder map = Room("########W#######", 'W', 114);
        map.Cell(Layer::Object, 1, 9, 0).Cell(Layer::Object, 0, 0, 11).Cell(Layer::Object, 8, 9, 41);
        map.Cell(Layer::Block, 0, 2, 2).Cell(Layer::Block, 1, 2, 2).Cell(Layer::Block, 2, 2, 2);
        Play(map);
        CEnemyBASE& sorvin = *stagetest::EnemiesOfKind(ObjectKind::Sorvin)[0];
        COnOffSwitch& sw = *ObjectsOf<COnOffSwitch>()[0];

        // His own contact test presses it, as his walk would.
        HitResult::CollideEnemyObject(sorvin, sw);
        EXPECT_TRUE(Nelet().SwitchFlag(1));
        stepper.Run(5);
        EXPECT_EQ(sw.pressed, 1);
        sw.Signal(SignalCode::Press);
        EXPECT_TRUE(Nelet().SwitchFlag(1)) << "held: a walk-on does not flip it";

        c.change(sorvin);
        stepper.Step();
        EXPECT_EQ(sw.pressed, 0);
        sw.Signal(SignalCode::Press);
        EXPECT_FALSE(Nelet().SwitchFlag(1));
    }

    // An ordinary walker on the switch does not hold it.
    MapBuilder map = Room("########W#######", 'W', 114);
    map.Cell(Layer::Object, 1, 9, 0).Cell(Layer::Object, 0, 0, 11).Cell(Layer::Object, 8, 10, 20);
    map.Cell(Layer::Block, 0, 2, 2).Cell(Layer::Block, 1, 2, 2);
    Play(map);
    COnOffSwitch& sw = *ObjectsOf<COnOffSwitch>()[0];
    sw.Signal(SignalCode::Press);
    GameWorld::enemies[0]->x = GameWorld::enemies[0]->nextX = 320.0f;
    sw.Update();
    EXPECT_EQ(sw.pressed, 0);
}

// Two switches of one colour share its flag: either flips every block of the colour, and both
// then show the new flag. Blocks draw solid while on and as an outline while off.
TEST_F(DoorsKeysSwitches, SwitchesAndBlocksDrawTheirColoursFlag) {
    struct Colour {
        int colour;
        float column;
    };
    const Colour colours[] = {{0, 160}, {1, 0}, {2, 80}, {3, 240}};
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.colour);
        MapBuilder map = Room();
        map.Cell(Layer::Block, 2, 2, 112 + 2 * c.colour)
            .Cell(Layer::Block, 6, 2, 112 + 2 * c.colour)
            .Cell(Layer::Block, 4, 4, 122 + c.colour);
        Play(map);
        const auto switches = ObjectsOf<COnOffSwitch>();
        ASSERT_EQ(switches.size(), 2u);
        const auto sources = [&] {
            RecordingCanvas canvas;
            std::vector<float> xs;
            for (const auto& object : GameWorld::objects)
                if (object->kind != ObjectKind::NormalBlockS) object->Draw();
            for (const auto& q : canvas.quads) xs.push_back(q.src.x + q.src.y * 1000.0f);
            return xs;
        };
        const float sw = 280.0f * 1000.0f, blk = 320.0f * 1000.0f;
        EXPECT_EQ(sources(), (std::vector<float>{sw + c.column, sw + c.column, blk + c.column}));
        switches[1]->Signal(SignalCode::Press);
        EXPECT_EQ(sources(), (std::vector<float>{sw + c.column + 40, sw + c.column + 40, blk + c.column + 40}));
        switches[0]->Signal(SignalCode::Press);
        EXPECT_EQ(sources(), (std::vector<float>{sw + c.column, sw + c.column, blk + c.column}));
    }

    // A switch of a colour outside the table draws nothing and flips nothing.
    COnOffSwitch strange;
    strange.Init(4, 0.0, 0.0);
    RecordingCanvas canvas;
    scene.calls.clear();
    strange.Signal(SignalCode::PressFromAbove);
    strange.Draw();
    EXPECT_TRUE(canvas.quads.empty());
    EXPECT_EQ(strange.pressed, 0);
    EXPECT_TRUE(scene.Calls("PlaySe").empty());
}

// Walking onto the poison switch switches the mists that follow it; the ever-running mists keep
// running. It shows the flag.
TEST_F(DoorsKeysSwitches, ThePoisonSwitchTurnsItsMistsOnAndOff) {
    for (const int code : {152, 153}) {
        SCOPED_TRACE(code);
        MapBuilder map = Room("####P###########", 'P', code);
        map.Cell(Layer::Object, 10, 1, 90).Cell(Layer::Object, 12, 1, 90).Cell(Layer::Object, 14, 1, 91);
        Play(map);
        const bool startOn = code == 153;
        const auto mists = stagetest::EnemiesOfKind(ObjectKind::PoisonMist);
        ASSERT_EQ(mists.size(), 2u);
        const CEnemyBASE& always = *stagetest::EnemiesOfKind(ObjectKind::PoisonMistAlways)[0];
        for (const CEnemyBASE* mist : mists) EXPECT_EQ(mist->active, startOn ? 1 : 0);

        const auto drawnAt = [] {
            RecordingCanvas canvas;
            ObjectsOf<CPoisonSwitch>()[0]->Draw();
            return canvas.quads.size() == 1 ? canvas.quads[0].src.x : -1.0f;
        };
        EXPECT_EQ(drawnAt(), startOn ? 360.0f : 320.0f);
        stepper.RunUntil([&] { return (Nelet().poison != 0) != startOn; }, 200);
        EXPECT_EQ(Nelet().poison != 0, !startOn);
        for (const CEnemyBASE* mist : mists) EXPECT_EQ(mist->active, startOn ? 0 : 1);
        EXPECT_EQ(always.active, 1);
        EXPECT_EQ(drawnAt(), startOn ? 320.0f : 360.0f);
        stepper.Run(20);
        EXPECT_EQ(SoundCount(SoundId::BlockClick), 1) << "standing on it flips it once";
    }
}

}  // namespace
