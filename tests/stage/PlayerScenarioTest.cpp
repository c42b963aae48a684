// Nelet in whole stages run frame by frame with a scripted mouse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::MouseFrame;
using stagetest::OnNelet;
using stagetest::ProbeEnemy;

// Sixteen cells of small block, one per 40-pixel column, so the floor spans the whole 640-pixel
// width.
constexpr char kFloor[] = "################";

// A 640 x 480 map: Nelet starts at column `column` of row 9 (x = 40 column, y = 360) on a
// floor of small blocks in row 11 (its top at y = 440), facing right unless `left`.
MapBuilder FlatMap(int column, bool left = false, const std::string& floor = kFloor) {
    MapBuilder map;
    // The twelfth string is row 11, so the eleven empty strings leave rows 0 to 10 without blocks.
    map.Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", floor});
    // Object code 11 starts her facing right, and 12 starts her facing left.
    map.Cell(Layer::Object, column, 9, left ? 12 : 11);
    return map;
}

// Stage-level fixture: Play loads a fresh map, and Nelet(), SoundCount and scene then read the
// loaded world.
class PlayerScenario : public stagetest::StageTest {
protected:
    // Writes the built map to a file and loads it, so every call starts a new try on that map.
    void Play(const MapBuilder& map) { LoadStage(map.Write("data/mainmap/test.bin")); }


    stagetest::StageStepper stepper;
};

// Up is a released button, DownOff is a button held at (0, 0) away from her, and DownOn is a
// button held on her.
enum class Button { Up, DownOff, DownOn };

TEST_F(PlayerScenario, ClicksOnHerTurnHerOnlyWhenFreshAndAHeldButtonStopsHer) {
    // She stands in the first frame of a try (her counter starts at 1), then walks 1.5 a frame.
    struct Case {
        const char* name;
        std::vector<Button> script;
        // Her direction after the script: 6 is right, as she starts, and 4 is left.
        int direction;
        int turns;
        float walked;
    };
    // Trace of the fourth case: frame 1 she stands; frame 2 a fresh click turns her left and she
    // walks -1.5; frames 3 and 4 add -1.5 each; frame 5 a fresh click turns her right for +1.5,
    // which totals -3.0.
    const Case cases[] = {
        {"a fresh click turns her", {Button::Up, Button::DownOn}, 4, 1, -1.5f},
        {"a button pressed elsewhere and held onto her does not turn her, and holding it stops her",
         {Button::DownOff, Button::DownOn, Button::DownOn, Button::DownOn, Button::DownOn}, 6, 0, 1.5f},
        {"a click beside her does nothing", {Button::Up, Button::DownOff}, 6, 0, 1.5f},
        {"two fresh clicks turn her twice",
         {Button::Up, Button::DownOn, Button::Up, Button::Up, Button::DownOn}, 6, 2, -3.0f},
        {"a press one frame after a release is not fresh",
         {Button::Up, Button::DownOn, Button::Up, Button::DownOn}, 4, 1, -4.5f},
    };
    for (const Case& c : cases) {
        // The recorded scene calls are cleared so that the sound counts below cover this case
        // only.
        scene.calls.clear();
        Play(FlatMap(5));
        stagetest::StageStepper run;
        const float startX = Nelet().x;
        for (const Button b : c.script) {
            // Only DownOn puts the pointer on her; the other two buttons press or release at the
            // top-left corner of the screen.
            const MouseFrame mouse =
                b == Button::DownOn ? OnNelet(true) : MouseFrame{0, 0, b == Button::DownOff};
            run.Step(mouse);
        }
        EXPECT_EQ(Nelet().direction, c.direction) << c.name;
        EXPECT_EQ(SoundCount(SoundId::ClickTurn), c.turns) << c.name;
        EXPECT_EQ(Nelet().x - startX, c.walked) << c.name;
    }
}

TEST_F(PlayerScenario, AFreshClickDuringTheWallPauseTurnsHerAgain) {
    // The W column stands at x 320 in rows 9 and 10, a wall two cells tall in her path.
    Play(FlatMap(5).Legend('W', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "........W", "........W"}));
    // Direction 4 means the wall has turned her, and counter 10 is the pause that follows a wall
    // turn.
    stepper.RunUntil([&] { return Nelet().direction == 4; }, 200);
    EXPECT_EQ(Nelet().counter, 10);
    EXPECT_EQ(SoundCount(SoundId::WallTurn), 1);

    // She is released on, then pressed on, so the press is fresh and turns her back to the right
    // while the pause is still running.
    stepper.Step(OnNelet(false));
    stepper.Step(OnNelet(true));
    EXPECT_EQ(Nelet().direction, 6);
    EXPECT_EQ(SoundCount(SoundId::ClickTurn), 1);
}

TEST_F(PlayerScenario, TheClockEndsAOneSecondTryOnFrameSixtyAndCapsElapsedWithoutALimit) {
    // With a one-second limit she survives 59 frames and dies on the sixtieth, with the clock at
    // zero and one second elapsed.
    Play(FlatMap(1).TimeLimit(1));
    ASSERT_EQ(Nelet().hasLimit, 1);
    stepper.Run(59);
    EXPECT_EQ(Nelet().dead, 0);
    stepper.Step();
    EXPECT_EQ(Nelet().dead, 1);
    EXPECT_EQ(Nelet().timeLeft, 0);
    EXPECT_EQ(Nelet().elapsed, 1);
    EXPECT_EQ(SoundCount(SoundId::Death), 1);

    Play(FlatMap(1).TimeLimit(0));
    ASSERT_EQ(Nelet().hasLimit, 0);
    // Without a limit, 180 frames are three seconds past 9998, yet elapsed stops at 9999 and she
    // lives.
    Nelet().elapsed = 9998;
    stepper.Run(180);
    EXPECT_EQ(Nelet().elapsed, 9999);
    EXPECT_EQ(Nelet().dead, 0);
}

TEST_F(PlayerScenario, SheTurnsAtTheMapEdges) {
    struct Case {
        const char* name;
        int column;
        bool left;
        // Her x at the frame in which she turns.
        float turnX;
    };
    // Right: once her right edge would pass 640 + 1.5 (at 602 + 40 from 560 in steps of 1.5).
    const Case cases[] = {{"right edge", 14, false, 600.5f}, {"left edge", 0, true, 0.0f}};
    for (const Case& c : cases) {
        scene.calls.clear();
        Play(FlatMap(c.column, c.left));
        const int startDirection = Nelet().direction;
        // The map edges act as walls: the turn brings the wall pause (counter 10) and the WallTurn
        // sound.
        stepper.RunUntil([&] { return Nelet().direction != startDirection; }, 200);
        // Right case: from x 560 in steps of 1.5, 27 steps reach 600.5, and the next proposal of
        // 602 would pass the edge, so she turns at 600.5.
        EXPECT_EQ(Nelet().x, c.turnX) << c.name;
        EXPECT_EQ(Nelet().counter, 10) << c.name;
        EXPECT_EQ(SoundCount(SoundId::WallTurn), 1) << c.name;
    }
}

TEST_F(PlayerScenario, SheWaitsSixtyFramesAtALedgeAndThenFalls) {
    // The floor ends at x = 320; a pause that kept restarting would leave her there for good.
    Play(FlatMap(5, false, "########"));
    // The eight-block floor ends at x 320, where she stops and moveState 3 marks the ledge pause.
    stepper.RunUntil([&] { return Nelet().moveState == 3; }, 200);
    const float ledgeX = Nelet().x;
    EXPECT_EQ(ledgeX, 320.0f);
    const float ledgeY = Nelet().y;

    // RunUntil returns the number of frames it stepped: exactly 60 before the pause gives way to a
    // fall (moveState 2), and the switch does not move her.
    const int paused = stepper.RunUntil([&] { return Nelet().moveState != 3; }, 200);
    EXPECT_EQ(paused, 60);
    EXPECT_EQ(Nelet().moveState, 2);
    EXPECT_EQ(SoundCount(SoundId::Fall), 1);
    EXPECT_EQ(Nelet().x, ledgeX);
    EXPECT_EQ(Nelet().y, ledgeY);

    // She drops 8 pixels in five frames: four frames at 2 pixels and one frame without a drop.
    stepper.Run(5);
    EXPECT_EQ(Nelet().x, ledgeX) << "she falls straight down";
    EXPECT_EQ(Nelet().y, ledgeY + 8.0f) << "two pixels a frame once the fall speed is set";
}

TEST_F(PlayerScenario, AClickDuringTheLedgePauseProbesBehindHer) {
    // At the ledge: firm ground one walk speed back sends her back.
    Play(FlatMap(5, false, "########"));
    stepper.RunUntil([&] { return Nelet().moveState == 3; }, 200);
    // Release then press on her gives a fresh click. The ground one walk speed behind her is firm,
    // so she turns left and walks again (moveState 0) with her counter reset.
    stepper.Step(OnNelet(false));
    stepper.Step(OnNelet(true));
    EXPECT_EQ(Nelet().moveState, 0);
    EXPECT_EQ(Nelet().direction, 4);
    EXPECT_EQ(Nelet().counter, 0);
    EXPECT_EQ(SoundCount(SoundId::ClickTurn), 1);

    // With the ground gone from under her there is nothing behind: the pause goes on.
    scene.calls.clear();
    Play(FlatMap(5));
    for (const auto& block : GameWorld::objects) block->state = 0;
    stepper.RunUntil([&] { return Nelet().moveState == 3; }, 10);
    const float x = Nelet().x;
    stepper.Step(OnNelet(false));
    stepper.Step(OnNelet(true));
    // With no ground behind her there is no turn: she stays in the pause, still facing right and
    // unmoved, with no ClickTurn sound.
    EXPECT_EQ(Nelet().moveState, 3);
    EXPECT_EQ(Nelet().direction, 6);
    EXPECT_EQ(Nelet().x, x);
    EXPECT_EQ(SoundCount(SoundId::ClickTurn), 0);
}

TEST_F(PlayerScenario, FallingOutOfTheMapEndsTheTry) {
    // An empty floor string places no blocks, so she falls from her start row until she drops out.
    Play(FlatMap(5, false, ""));
    stepper.RunUntil([&] { return Nelet().dead != 0; }, 400);
    EXPECT_EQ(Nelet().dead, 1);
    // This checks only that her projected bottom, nextY plus height, is past 580 when the try
    // ends.
    EXPECT_GT(Nelet().nextY + float(Nelet().height), 580.0f);
    EXPECT_EQ(SoundCount(SoundId::Fall), 1);
    EXPECT_EQ(SoundCount(SoundId::Death), 1);
}

TEST_F(PlayerScenario, MushroomsShrinkAndGrowHerAndVanish) {
    struct Case {
        const char* name;
        int code;  // 31 shrinks, 34 grows
        bool startSmall;
        bool endSmall;
        // The sound expected exactly once, or -1 when neither Shrink nor Grow may play.
        int sound;
    };
    const Case cases[] = {
        {"a shrinking mushroom makes her small", 31, false, true, SoundId::Shrink},
        {"a growing mushroom makes her tall", 34, true, false, SoundId::Grow},
        {"a growing mushroom leaves her tall", 34, false, false, -1},
    };
    for (const Case& c : cases) {
        scene.calls.clear();
        // The mushroom sits in row 10 at column 8, on the floor three cells ahead of her.
        Play(FlatMap(5).Cell(Layer::Object, 8, 10, c.code));
        if (c.startSmall) Nelet().SetSmall(true);
        CEnemyBASE* mushroom = stagetest::EnemiesOfKind(ObjectKind::Mushroom).at(0);
        // She walks into it, and the loop stops as soon as it is inactive.
        stepper.RunUntil([&] { return mushroom->active == 0; }, 200);
        EXPECT_EQ(mushroom->active, 0) << c.name;
        EXPECT_EQ(Nelet().small, c.endSmall ? 1 : 0) << c.name;
        EXPECT_EQ(Nelet().height, c.endSmall ? 38 : 78) << c.name;
        // The floor top is 440 and she rests at 438 either way: 400 + 38 when small, 360 + 78 when
        // tall.
        EXPECT_EQ(Nelet().y + float(Nelet().height), 438.0f) << c.name << ": her feet stay on the floor";
        EXPECT_EQ(SoundCount(SoundId::Shrink) + SoundCount(SoundId::Grow), c.sound < 0 ? 0 : 1) << c.name;
        if (c.sound >= 0) {
            EXPECT_EQ(SoundCount(c.sound), 1) << c.name;
        }
    }
}

TEST_F(PlayerScenario, DroppingOntoAShrinkingMushroomWhileSmallOnlyRemovesIt) {
    // Code 0 is written over the row-9 cell and a start is placed in row 4, above the code-31
    // mushroom in row 10, so she falls onto it.
    Play(FlatMap(5).Cell(Layer::Object, 5, 9, 0).Cell(Layer::Object, 5, 4, 11).Cell(Layer::Object, 5, 10, 31));
    Nelet().SetSmall(true);
    CEnemyBASE* mushroom = stagetest::EnemiesOfKind(ObjectKind::Mushroom).at(0);
    stepper.RunUntil([&] { return mushroom->active == 0; }, 300);
    EXPECT_EQ(mushroom->active, 0);
    // Already small, she stays small and no Shrink sound plays; only the mushroom is removed.
    EXPECT_EQ(Nelet().small, 1);
    EXPECT_EQ(SoundCount(SoundId::Shrink), 0);
}

TEST_F(PlayerScenario, FallingOntoAStompableWalkerRemovesIt) {
    // The walker paces a pen one cell wide, so it is still below her when she lands.
    Play(FlatMap(5).Cell(Layer::Object, 5, 9, 0).Cell(Layer::Object, 5, 4, 11).Cell(Layer::Object, 5, 10, 22)
             .Cell(Layer::Block, 4, 10, 2).Cell(Layer::Block, 6, 10, 2));
    // Kind 22 is the walker placed at column 5, row 10, between the blocks at columns 4 and 6,
    // right under her drop.
    CEnemyBASE* walker = stagetest::EnemiesOfKind(22).at(0);
    // The loop also stops on her death, so a walker that killed her ends the run with dead set
    // rather than a removed walker.
    stepper.RunUntil([&] { return walker->active == 0 || Nelet().dead; }, 300);
    EXPECT_EQ(walker->active, 0);
    EXPECT_EQ(Nelet().dead, 0);
    EXPECT_EQ(SoundCount(SoundId::Stomp), 1);
}

TEST_F(PlayerScenario, DeadlyContactClassesKillHerFromTheSide) {
    struct Case {
        int contact;
        int active;
        bool kills;
    };
    // Active value 2 splits the classes: a Charm at 2 still kills, a Knife at 2 does not.
    const Case cases[] = {
        {ContactClass::Walker, 1, true},     {ContactClass::StompableWalker, 1, true},
        {ContactClass::KovviIce, 1, true},   {ContactClass::Orb, 1, true},
        {ContactClass::Charm, 1, true},      {ContactClass::Charm, 2, true},
        {ContactClass::Teskel, 1, true},     {ContactClass::TeskelVariant, 1, true},
        {ContactClass::Knife, 1, true},      {ContactClass::Knife, 2, false},
        {ContactClass::PoisonMist, 1, false}, {ContactClass::Kovvi, 1, false},
    };
    for (const Case& c : cases) {
        Play(FlatMap(5));
        // The probe sits at x 250 on her walking line, 10 pixels past her starting right edge of
        // 240, well within 40 frames of walking.
        ProbeEnemy& enemy = GameWorld::Add(std::make_unique<ProbeEnemy>(c.contact, 250.0f, 400.0f));
        enemy.active = c.active;
        stepper.Run(40);
        EXPECT_EQ(Nelet().dead, c.kills ? 1 : 0) << "contact " << c.contact << " active " << c.active;
    }
}

TEST_F(PlayerScenario, BrisqaPushesHerBack) {
    struct Case {
        const char* name;
        int brisqaCounter;
        float brisqaVy;
        float pushed;  // against her direction, in the frame of contact
    };
    const Case cases[] = {
        {"a fresh push: two walk speeds", 0, 0.0f, 3.0f},
        {"Brisqa still recovering: four walk speeds", 5, 0.0f, 6.0f},
        {"Brisqa in the air does not push", 0, 1.0f, -1.5f},
    };
    for (const Case& c : cases) {
        scene.calls.clear();
        Play(FlatMap(5));
        ProbeEnemy& brisqa =
            GameWorld::Add(std::make_unique<ProbeEnemy>(ObjectKind::Brisqa, 260.0f, 362.0f, 65, 78));
        brisqa.counter = c.brisqaCounter;
        brisqa.vy = c.brisqaVy;
        float before = Nelet().x;
        // Walk until the frame whose proposal first meets Brisqa's box (ex + 6 = 266).
        while (Nelet().x + 1.5f + 30.0f < 266.0f) {
            stepper.Step();
            before = Nelet().x;
        }
        stepper.Step();
        // Positive means pushed against her direction: 3.0 and 6.0 are two and four walk speeds of
        // 1.5, while -1.5 means she walked on.
        EXPECT_EQ(before - Nelet().x, c.pushed) << c.name;
        const bool pushes = c.brisqaVy == 0.0f;
        EXPECT_EQ(SoundCount(SoundId::WallTurn), pushes ? 1 : 0) << c.name;
        if (pushes) {
            // A push acts as a wall turn, with counter 10 and the WallTurn sound. A fresh Brisqa
            // (counter 0) gets counter 20 and direction 6; a recovering one keeps counter 5 and
            // direction 0.
            EXPECT_EQ(Nelet().counter, 10) << c.name;
            EXPECT_EQ(brisqa.counter, c.brisqaCounter == 0 ? 20 : c.brisqaCounter) << c.name;
            EXPECT_EQ(brisqa.direction, c.brisqaCounter == 0 ? 6 : 0) << c.name;
        }
        EXPECT_EQ(Nelet().dead, 0) << c.name;
    }
}

TEST_F(PlayerScenario, FallingOntoKovviHurtsItAndTheThirdHitBeatsIt) {
    // Her start moves to row 3, so she falls onto the probe Kovvi, a 65 by 80 box at (200, 360)
    // whose bottom is at the floor top of 440.
    Play(FlatMap(5).Cell(Layer::Object, 5, 9, 0).Cell(Layer::Object, 5, 3, 11));
    ProbeEnemy& kovvi =
        GameWorld::Add(std::make_unique<ProbeEnemy>(ContactClass::Kovvi, 200.0f, 360.0f, 65, 80));
    // With hp at 1, one stomp empties it: Kovvi is set dying, bossKO is set, ComputeBossScore runs
    // once and the Clear sound plays.
    kovvi.hp = 1;
    stepper.RunUntil([&] { return Nelet().bossKO != 0 || Nelet().dead; }, 300);
    EXPECT_EQ(Nelet().bossKO, 1);
    EXPECT_EQ(kovvi.dying, 1);
    EXPECT_EQ(kovvi.hp, 0);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
}

TEST_F(PlayerScenario, ASpringLaunchRunsItsTimelineWhileTheClockStands) {
    // The S cell takes the place of the floor block at column 8 of row 11, at x 320.
    Play(FlatMap(5).Legend('S', 131).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "########S#######"}));
    stepper.RunUntil([&] { return Nelet().spring != 0; }, 200);
    ASSERT_EQ(Nelet().spring, 1);
    EXPECT_EQ(Nelet().x, 320.0f) << "set onto the spring";
    EXPECT_EQ(SoundCount(SoundId::SpringLaunch), 1);
    const float y0 = Nelet().y;
    // frameCount is the clock, and it must stay at this value for the whole launch.
    const int clock = Nelet().frameCount;

    // Ten frames sink her 10 pixels. Then 85 frames carry her up 170, at 2 a frame, with the
    // launch still running and no Fall sound.
    stepper.Run(10);
    EXPECT_EQ(Nelet().y, y0 + 10.0f) << "the spring gives under her";
    stepper.Run(85);
    EXPECT_EQ(Nelet().y, y0 + 10.0f - 170.0f);
    EXPECT_EQ(Nelet().spring, 1);
    EXPECT_EQ(Nelet().frameCount, clock);
    EXPECT_EQ(SoundCount(SoundId::Fall), 0);

    // The 96th frame ends the launch. With nothing under her she starts to fall and the Fall sound
    // plays, while the clock still stands.
    stepper.Step();
    EXPECT_EQ(Nelet().spring, 0);
    EXPECT_EQ(Nelet().moveState, 2) << "nothing under her at the top";
    EXPECT_EQ(SoundCount(SoundId::Fall), 1);
    EXPECT_EQ(Nelet().frameCount, clock);
}

TEST_F(PlayerScenario, TheCameraNeverScrollsANarrowMapSidewaysAndAShortOneAtMostAHundredDown) {
    // The 640 by 480 map is one screen wide, so CameraX must stay 0 for all 300 frames, while
    // CameraY climbs to 100 and ends there.
    Play(FlatMap(1));
    for (int frame = 0; frame < 300; ++frame) {
        stepper.Step();
        ASSERT_EQ(View.CameraX, 0.0f) << frame;
        ASSERT_LE(View.CameraY, 100.0f) << frame;
    }
    EXPECT_EQ(View.CameraY, 100.0f);
}

TEST_F(PlayerScenario, TheCameraRestsExactlyWithHerAt296And200) {
    // 1600 x 960: room to scroll both ways. She stands while the button is held on her.
    MapBuilder map(40, 24);
    map.Legend('#', 2);
    for (int column = 0; column < 40; ++column) map.Cell(Layer::Block, column, 12, 2);
    map.Cell(Layer::Object, 15, 10, 11);
    Play(map);
    // The first press lands away from her, so the later presses on her count as a held button, not
    // a fresh click, and the hold stops her after one frame of walking.
    stepper.Step({0, 0, true});
    for (int frame = 0; frame < 400; ++frame) stepper.Step(OnNelet(true));
    EXPECT_EQ(Nelet().x, 601.5f) << "one frame of walking before the hold";
    // 400 frames let the camera settle exactly at her x - 296 and y - 200, and one more frame must
    // not move it.
    EXPECT_EQ(View.CameraX, Nelet().x - 296.0f);
    EXPECT_EQ(View.CameraY, Nelet().y - 200.0f);
    stepper.Step(OnNelet(true));
    EXPECT_EQ(View.CameraX, Nelet().x - 296.0f);
    EXPECT_EQ(View.CameraY, Nelet().y - 200.0f);
}

TEST_F(PlayerScenario, AClickSwitchesOffTheStandingBlockSheStandsOnAndNoOtherOne) {
    // She rests a pixel or two above what carries her; the click on the block of kind 16 under
    // her feet switches it off all the same, while one she is not on stays on.
    struct Case {
        const char* name;
        int startRow;
    };
    // Row 9 sets her on the blocks at once, while row 4 makes her fall onto them first.
    const Case cases[] = {{"placed on it", 9}, {"landed on it after a fall", 4}};
    for (const Case& c : cases) {
        Play(FlatMap(5).Cell(Layer::Object, 5, 9, 0).Cell(Layer::Object, 5, c.startRow, 11).Legend('c', 16).Draw(
            Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "####ccc#####c###"}));
        const std::vector<CBase_Object*> blocks = stagetest::ObjectsOfKind(ObjectKind::StandClickBlockS);
        ASSERT_EQ(blocks.size(), 4u);
        // Every block starts switched on, so a click that switches one off shows up as state 0.
        for (CBase_Object* block : blocks) block->state = 1;  // switched on
        scene.calls.clear();
        // Waits until she walks with landed set, then runs one more frame before the clicks.
        stepper.RunUntil([&] { return Nelet().moveState == 0 && Nelet().landed; }, 200);
        stepper.Step();
        const CPlayer& p = Nelet();
        ASSERT_EQ(p.landed, 1) << c.name;
        const auto clickOn = [&](const CBase_Object& block) {
            // The point 20 pixels in from the block's top-left corner on screen, the centre of a
            // 40-pixel cell, with the button pressed.
            const MouseFrame at{int(block.x - View.CameraX) + 20, int(block.y - View.CameraY) + 20, true};
            // Release, press, release, so the middle frame is a fresh click.
            stepper.Step({at.x, at.y, false});
            stepper.Step(at);
            stepper.Step({at.x, at.y, false});
        };

        // The fourth block found is the one this test treats as far from her; clicking it must
        // leave it on.
        CBase_Object& far = *blocks[3];
        clickOn(far);
        EXPECT_EQ(far.state, 1) << c.name << ": a block she is not on";
        EXPECT_EQ(SoundCount(SoundId::BlockClick), 0) << c.name;

        CBase_Object* under = nullptr;
        // The block under her is the one whose 40-pixel span holds her centre, x + 20.
        for (CBase_Object* block : blocks) {
            if (block->x <= p.x + 20.0f && p.x + 20.0f < block->x + 40.0f) under = block;
        }
        ASSERT_NE(under, nullptr) << c.name;
        // A gap of 1 to 2 pixels between her bottom and the block top shows that the click
        // switches off a block she does not touch.
        const float gap = under->y - (p.y + float(p.height));
        EXPECT_GE(gap, 1.0f) << c.name << ": she rests above it";
        EXPECT_LE(gap, 2.0f) << c.name;
        clickOn(*under);
        EXPECT_EQ(under->state, 0) << c.name << ": the block under her";
        EXPECT_EQ(SoundCount(SoundId::BlockClick), 1) << c.name;
    }
}

}  // namespace
