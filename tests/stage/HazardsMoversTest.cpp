// Needles, springs, elevators, rivers, lava, bridges and the axe: what each does over time, to
// whom, and what it draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/HazardsMovers.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::ObjectsOf;
using stagetest::ProbeEnemy;
using stagetest::RecordingCanvas;

constexpr char kFloor[] = "################";

// A map `columns` wide: Nelet starts at column 1 of row 9 facing right, on row 11 drawn from
// `floor` ('#' a block, `mark` the cell `code`, '.' a hole).
MapBuilder Room(const std::string& floor = kFloor, char mark = '#', int code = 2, int columns = 16) {
    MapBuilder map(columns, 12);
    map.Legend('#', 2).Legend(mark, code).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", floor});
    map.Cell(Layer::Object, 1, 9, 11);
    return map;
}

class HazardsMovers : public stagetest::PlayTest {
protected:
    template <class T>
    T& Only() {
        const auto all = ObjectsOf<T>();
        EXPECT_EQ(all.size(), 1u);
        return *all.at(0);
    }
};

std::vector<RecordingCanvas::Quad> DrawnBy(CBase_Object& object) {
    RecordingCanvas canvas;
    object.Draw();
    return canvas.quads;
}

// Every needle kills Nelet who walks into it; only the second kind kills Sorvin. Each draws the
// chip of its kind and direction.
TEST_F(HazardsMovers, NeedlesKillByKindAndShowTheirDirection) {
    struct Case {
        int code;
        int kind;
        int direction;
        float sourceX, sourceY;
    };
    const Case cases[] = {
        {71, 71, 8, 0, 120},   {72, 71, 6, 40, 120},  {73, 71, 2, 80, 120},  {74, 71, 4, 120, 120},
        {75, 75, 8, 320, 200}, {76, 75, 6, 360, 200}, {77, 75, 2, 400, 200}, {78, 75, 4, 440, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Play(Room().Cell(Layer::Block, 6, 10, c.code).Cell(Layer::Object, 14, 0, 41));
        CNeedle& needle = Only<CNeedle>();
        EXPECT_EQ(needle.kind, c.kind);
        EXPECT_EQ(needle.GetVariant(), c.direction);
        const auto quads = DrawnBy(needle);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src.x, c.sourceX);
        EXPECT_EQ(quads[0].src.y, c.sourceY);

        stepper.RunUntil([&] { return Nelet().dead != 0; }, 200);
        EXPECT_EQ(Nelet().dead, 1);
        EXPECT_EQ(SoundCount(SoundId::Death), 1);
        EXPECT_LT(Nelet().x, 240.0f);

        // Sorvin stepping onto its points from above.
        CEnemyBASE& sorvin = *stagetest::EnemiesOfKind(ObjectKind::Sorvin)[0];
        sorvin.x = sorvin.nextX = needle.x;
        sorvin.y = sorvin.nextY = needle.y - 60.0f;
        HitResult::CollideEnemyObject(sorvin, needle);
        EXPECT_EQ(sorvin.dying, c.kind == 75 ? 1 : 0);
    }
}

// A needle whose direction is none of the four has no points: it neither draws nor kills nor
// stops anyone.
TEST_F(HazardsMovers, ANeedleWithoutADirectionDoesNothing) {
    Play(Room());
    auto odd = std::make_unique<CNeedle>();
    odd->Init(5, 200.0, 400.0);
    odd->Signal(75);
    CNeedle& needle = GameWorld::Add(std::move(odd));
    EXPECT_TRUE(DrawnBy(needle).empty());
    ProbeEnemy sorvin(ObjectKind::Sorvin, 200.0f, 340.0f, 40, 78);
    HitResult::CollideEnemyObject(sorvin, needle);
    EXPECT_EQ(sorvin.dying, 0);
    EXPECT_EQ(HitResult::side + HitResult::landed, 0);
    stepper.Run(200);
    EXPECT_EQ(Nelet().dead, 0);
    EXPECT_GT(Nelet().x, 250.0f);
}

// A landing on the spring, as the hit tests send it: Nelet or Sorvin standing right on top.
void LandNelet(CBaneBlock& spring) {
    CPlayer& p = *GameWorld::player;
    p.x = p.nextX = spring.x;
    p.y = p.nextY = spring.y - 79.0f;
    p.vy = 2.0f;
    p.moveState = 2;
    p.spring = 0;
    HitResult::TouchPlayerObject(spring);
}

void LandSorvin(CBaneBlock& spring, CEnemyBASE& sorvin) {
    sorvin.x = sorvin.nextX = spring.x;
    sorvin.y = sorvin.nextY = spring.y - 79.0f;
    sorvin.moveState = 0;
    sorvin.spring = 0;
    HitResult::CollideEnemyObject(sorvin, spring);
}

int UpdatesToRest(CBaneBlock& spring) {
    int n = 0;
    while (spring.timer != 0 && n < 1000) {
        spring.Update();
        ++n;
    }
    return n;
}

// The spring's recovery after each kind of landing: 200 frames after launching Nelet, 400 after
// Sorvin; a landing while it recovers launches nobody and leaves only the last few frames.
TEST_F(HazardsMovers, SpringTimelinesForNeletAndSorvin) {
    enum Who { Nelet_, Sorvin_ };
    struct Case {
        const char* name;
        std::vector<Who> earlier;  // landings before, each followed by `between` updates
        int between;
        Who last;
        bool launched;
        int updates;  // from the last landing to rest
        int pressedAfter;
    };
    const Case cases[] = {
        {"Nelet on a resting spring", {}, 0, Nelet_, true, 200, 0},
        {"Sorvin on a resting spring", {}, 0, Sorvin_, true, 400, 1},
        {"Nelet while it recovers from her launch", {Nelet_}, 50, Nelet_, false, 11, 0},
        {"Nelet again ten frames after that", {Nelet_, Nelet_}, 5, Nelet_, false, 11, 0},
        {"Nelet on a spring that launched Sorvin", {Sorvin_}, 50, Nelet_, true, 200, 0},
        {"Sorvin while it recovers from his launch", {Sorvin_}, 50, Sorvin_, false, 21, 1},
        {"Sorvin while it recovers from her launch", {Nelet_}, 50, Sorvin_, true, 400, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(Room("######S#########", 'S', 131));
        CBaneBlock& spring = Only<CBaneBlock>();
        ProbeEnemy sorvin(ObjectKind::Sorvin, 0.0f, 0.0f, 40, 78);
        sorvin.walkSpeed = 0.5f;
        const auto land = [&](Who who) {
            if (who == Nelet_)
                LandNelet(spring);
            else
                LandSorvin(spring, sorvin);
        };
        for (const Who who : c.earlier) {
            land(who);
            for (int i = 0; i < c.between; ++i) spring.Update();
        }
        scene.calls.clear();
        land(c.last);
        const bool launched = c.last == Nelet_ ? Nelet().spring == 1 : sorvin.spring == 1;
        EXPECT_EQ(launched, c.launched);
        EXPECT_EQ(SoundCount(SoundId::SpringLaunch), c.launched ? 1 : 0);
        EXPECT_EQ(spring.IsPressed(), c.pressedAfter);
        EXPECT_EQ(UpdatesToRest(spring), c.updates);
        EXPECT_EQ(spring.IsPressed(), 0);
    }
}

TEST_F(HazardsMovers, TheSpringIsDrawnSqueezedAndSpringingBack) {
    CBaneBlock spring;
    spring.Init(0, 40.0, 80.0);
    const std::pair<int, float> byTimer[] = {{0, 200},  {1, 240},  {5, 240},  {6, 280},  {10, 280},
                                             {11, 240}, {20, 240}, {21, 200}, {399, 200}};
    for (const auto& [timer, left] : byTimer) {
        SCOPED_TRACE(timer);
        spring.timer = timer;
        const auto quads = DrawnBy(spring);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].src.x, left);
        EXPECT_EQ(quads[0].src.y, 120.0f);
    }
}

// Walking onto a spring in the floor launches her straight up; she comes back down onto it
// while it still recovers, which is no launch: it rests 11 frames after that landing.
TEST_F(HazardsMovers, WalkingOntoASpringLaunchesHerOnceAndHerLandingShortensItsRest) {
    Play(Room("######S#########", 'S', 131));
    CBaneBlock& spring = Only<CBaneBlock>();
    stepper.RunUntil([&] { return spring.timer != 0; }, 200);
    EXPECT_EQ(Nelet().spring, 1);
    EXPECT_EQ(Nelet().x, spring.x);
    EXPECT_EQ(spring.timer, 2) << "the launch frame's own update was the first";
    int landing = -1, rest = -1;
    for (int frame = 1; frame <= 400 && rest < 0; ++frame) {
        const int before = spring.timer;
        stepper.Step();
        if (landing < 0 && spring.timer != before + 1) landing = frame;
        if (spring.timer == 0) rest = frame;
    }
    ASSERT_GT(landing, 100);
    EXPECT_LT(landing, 198);
    EXPECT_EQ(rest - landing, 11) << "11 updates from the landing, its own frame's included";
    EXPECT_EQ(SoundCount(SoundId::SpringLaunch), 1);
    EXPECT_EQ(Nelet().dead, 0);
}

// The elevator animates ten frames of five stage frames each, but only while the stage runs:
// during the intro and the pause menu it keeps its place in the cycle.
TEST_F(HazardsMovers, TheElevatorAnimatesOnlyWhileTheStageRuns) {
    CElevator elevator;
    elevator.Init(0, 0.0, 0.0);
    View.StageRunning = false;
    for (int i = 0; i < 20; ++i) elevator.Update();
    EXPECT_EQ(elevator.frame, 0);
    EXPECT_EQ(elevator.tick, 0);

    View.StageRunning = true;
    for (int i = 0; i < 7; ++i) elevator.Update();
    EXPECT_EQ(elevator.frame, 1);
    EXPECT_EQ(elevator.tick, 2);
    View.StageRunning = false;
    for (int i = 0; i < 30; ++i) elevator.Update();
    EXPECT_EQ(elevator.frame, 1);
    EXPECT_EQ(elevator.tick, 2);
    EXPECT_EQ(DrawnBy(elevator).at(0).src.x, 40.0f);

    View.StageRunning = true;
    for (int i = 0; i < 43; ++i) elevator.Update();  // 50 running updates: once round
    EXPECT_EQ(elevator.frame, 0);
    EXPECT_EQ(elevator.tick, 0);
    for (int i = 0; i < 45; ++i) elevator.Update();
    const auto quads = DrawnBy(elevator);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].src.x, 360.0f);
    EXPECT_EQ(quads[0].src.y, 160.0f);
}

// Nelet walking off a ledge into an elevator shaft rides up the column.
TEST_F(HazardsMovers, AnElevatorLiftsHerUpItsColumn) {
    MapBuilder map = Room("######E#########", 'E', 51);
    map.Draw(Layer::Block, {"", "......E", "......E", "......E", "......E", "......E", "......E", "......E",
                            "......E", "......E", "......E"});
    Play(map);
    const float startY = Nelet().y;
    stepper.RunUntil([&] { return Nelet().x == 240.0f; }, 200);
    stepper.Run(60);
    EXPECT_EQ(Nelet().x, 240.0f);
    EXPECT_LT(Nelet().y, startY - 40.0f);
    EXPECT_EQ(Nelet().dead, 0);
    EXPECT_GT(SoundCount(SoundId::Elevator), 0);
}

// The axe sets every standing bridge collapsing: each loses 10 pixels a frame from its right
// end, the right half first, and is gone after 64 frames. A bridge that is gone stays gone,
// whichever axe is hit afterwards, and an axe that is down does nothing more.
TEST_F(HazardsMovers, TheBridgeCollapseTimeline) {
    MapBuilder map = Room("#..X", 'X', 172);
    map.Cell(Layer::Block, 1, 5, 173).Cell(Layer::Block, 1, 7, 173).Cell(Layer::Block, 5, 11, 172);
    Play(map);
    const auto bridges = ObjectsOf<CBridge>();
    const auto axes = ObjectsOf<CAxe>();
    ASSERT_EQ(bridges.size(), 2u);
    ASSERT_EQ(axes.size(), 2u);
    CBridge& bridge = *bridges[0];

    struct Seen {
        int collapse;
        std::vector<float> widths;  // of the quads, left half first
    };
    const Seen timeline[] = {{0, {320, 320}}, {1, {320, 310}}, {31, {320, 10}}, {32, {320, 0}},
                             {33, {310}},     {40, {240}},     {63, {10}},      {64, {0}}};
    const auto widths = [&] {
        std::vector<float> w;
        for (const auto& q : DrawnBy(bridge)) {
            EXPECT_EQ(q.src.w, q.dst.w) << "cut, not squeezed";
            EXPECT_EQ(q.src.x, 40.0f);
            w.push_back(q.dst.w);
        }
        return w;
    };
    EXPECT_EQ(widths(), timeline[0].widths);
    for (int i = 0; i < 100; ++i) bridge.Update();
    EXPECT_EQ(bridge.collapse, 0) << "nothing happens before the axe";

    axes[0]->Signal(SignalCode::Press);
    EXPECT_EQ(axes[0]->state, 0);
    EXPECT_TRUE(DrawnBy(*axes[0]).empty());
    for (const CBridge* b : bridges) EXPECT_EQ(b->state, 2);

    int frame = 0;
    for (const Seen& seen : timeline) {
        SCOPED_TRACE(seen.collapse);
        for (; frame < seen.collapse; ++frame) {
            bridges[0]->Update();
            bridges[1]->Update();
        }
        EXPECT_EQ(bridge.collapse, seen.collapse);
        EXPECT_EQ(bridge.GetVariant(), seen.collapse);
        EXPECT_EQ(widths(), seen.widths);
        if (seen.collapse == 40) {
            // Hitting the axes again changes nothing: the fall goes on.
            axes[0]->Signal(SignalCode::Press);
            axes[1]->Signal(SignalCode::Press);
            EXPECT_EQ(bridge.collapse, 40);
        }
    }
    EXPECT_EQ(SoundCount(SoundId::BridgeCollapse), 2) << "one for each bridge";
    bridges[0]->Update();
    bridges[1]->Update();
    for (const CBridge* b : bridges) {
        EXPECT_EQ(b->state, 0);
        EXPECT_EQ(b->collapse, 0);
    }
    EXPECT_TRUE(widths().empty());

    // The second axe is down already; even a fresh one brings nothing back.
    auto late = std::make_unique<CAxe>();
    late->Init(0, 0.0, 0.0);
    GameWorld::Add(std::move(late)).Signal(SignalCode::Press);
    for (int i = 0; i < 5; ++i) bridge.Update();
    EXPECT_EQ(bridge.state, 0);
    EXPECT_EQ(SoundCount(SoundId::BridgeCollapse), 2);
}

// A collapsing bridge bears her on its remaining part only: its box shrinks with the drawing.
TEST_F(HazardsMovers, ACollapsingBridgeBearsHerOnlyOnWhatIsLeft) {
    Play(Room("#.X", 'X', 173));
    CBridge& bridge = Only<CBridge>();
    bridge.state = 2;
    CPlayer& p = Nelet();
    p.x = p.nextX = 300.0f;
    p.y = p.nextY = bridge.y - 79.0f;
    // Her feet span x 301 to 338; the bridge ends at 720 - 10 x collapse.
    const std::pair<int, bool> cases[] = {{0, true}, {32, true}, {41, true}, {42, false}, {60, false}};
    for (const auto& [collapse, bears] : cases) {
        SCOPED_TRACE(collapse);
        bridge.collapse = collapse;
        HitResult::TouchPlayerObject(bridge);
        EXPECT_EQ(HitResult::landed == 2, bears);
    }
}

// Nelet touching the axe drops the bridge, and she falls with it.
TEST_F(HazardsMovers, NeletHittingTheAxeDropsTheBridgeUnderHer) {
    // Ground, then a bridge from column 2 over a pit, the axe standing on it at column 8.
    MapBuilder map = Room("##B.............", 'B', 173);
    map.Cell(Layer::Block, 8, 10, 172);
    Play(map);
    CBridge& bridge = Only<CBridge>();
    // The axe's cell comes first in the list, so the bridge starts to fall in the same frame.
    stepper.RunUntil([&] { return bridge.state == 2; }, 400);
    EXPECT_EQ(Only<CAxe>().state, 0);
    EXPECT_EQ(bridge.collapse, 1);
    EXPECT_EQ(SoundCount(SoundId::BridgeCollapse), 1);
    stepper.RunUntil([&] { return Nelet().dead != 0; }, 400);
    EXPECT_EQ(Nelet().dead, 1) << "she fell out of the map";
    EXPECT_EQ(bridge.state, 0);
}

// A bridge reaches 640 pixels from its cell: she keeps walking on it after its cell has left
// the view, and the camera has followed her far to the right.
TEST_F(HazardsMovers, SheWalksPastTheFirstCellOfALongBridge) {
    // 40 columns; ground to column 2, the bridge from column 3 (x 120 to 760), ground from 19.
    std::string floor(40, '.');
    floor.replace(0, 3, "###");
    floor.replace(19, 21, std::string(21, '#'));
    floor[3] = 'B';
    Play(Room(floor, 'B', 173, 40));
    float lowest = Nelet().y;
    stepper.RunUntil(
        [&] {
            lowest = std::max(lowest, Nelet().y);
            return Nelet().x > 800.0f || Nelet().dead != 0;
        },
        1000);
    EXPECT_EQ(Nelet().dead, 0);
    EXPECT_GT(Nelet().x, 800.0f);
    EXPECT_EQ(lowest, 360.0f) << "she never sank into the bridge";
    EXPECT_GT(View.CameraX, 200.0f) << "the bridge's cell had left the view";
}

// Lava kills her from the side and from above; a river is scenery she walks through, and
// enemies pass through both.
TEST_F(HazardsMovers, LavaKillsRiversDoNot) {
    struct Case {
        const char* name;
        std::string floor;
        int row;  // of the lava or river cell
        int code;
        bool dies;
    };
    const Case cases[] = {
        {"lava in her way", kFloor, 9, 174, true},
        {"lava in a hole", "#####.##########", 11, 174, true},
        {"a river in her way", kFloor, 9, 171, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(Room(c.floor).Cell(Layer::Block, 5, c.row, c.code));
        stepper.RunUntil([&] { return Nelet().dead != 0 || Nelet().x > 300.0f; }, 400);
        EXPECT_EQ(Nelet().dead != 0, c.dies);
        EXPECT_EQ(SoundCount(SoundId::Death), c.dies ? 1 : 0);
        CBase_Object& water = *stagetest::ObjectAt(200.0f, float(c.row) * 40.0f);
        EXPECT_EQ(water.solidity, 0);
        ProbeEnemy walker(ObjectKind::Walker, 190.0f, water.y, 40, 38);
        HitResult::CollideEnemyObject(walker, water);
        EXPECT_EQ(HitResult::side + HitResult::landed, 0);
    }
}

TEST_F(HazardsMovers, RiverLavaAndAxeDrawings) {
    View.CameraX = 20.0f;
    View.CameraY = 40.0f;
    CRiver river;
    river.Init(0, 120.0, 200.0);
    auto quads = DrawnBy(river);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].src.y, 400.0f);
    EXPECT_EQ(quads[0].dst.y, 160.0f);
    EXPECT_EQ(quads[0].dst.h, 40.0f);
    EXPECT_EQ(quads[1].src.y, 440.0f);
    EXPECT_EQ(quads[1].src.h, 40.0f);
    EXPECT_EQ(quads[1].dst.y, 200.0f);
    EXPECT_EQ(quads[1].dst.h, 140.0f) << "stretched to a 180-pixel column";
    for (const auto& q : quads) EXPECT_EQ(q.dst.x, 100.0f);

    CYougan lava;
    lava.Init(0, 120.0, 200.0);
    quads = DrawnBy(lava);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].src.x, 360.0f);
    EXPECT_EQ(quads[0].src.y, 320.0f);
    EXPECT_EQ(quads[0].src.h, 160.0f);
    EXPECT_EQ(quads[0].dst.h, 160.0f);

    // Four pictures of eight frames each, 80 pixels wide from its cell.
    CAxe axe;
    axe.Init(0, 120.0, 200.0);
    std::vector<float> lefts;
    for (int i = 0; i < 40; i += 8) {
        quads = DrawnBy(axe);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].dst.w, 80.0f);
        EXPECT_EQ(quads[0].src.w, 80.0f);
        EXPECT_EQ(quads[0].src.y, 400.0f);
        lefts.push_back(quads[0].src.x);
        for (int k = 0; k < 8; ++k) axe.Update();
    }
    EXPECT_EQ(lefts, (std::vector<float>{40, 120, 200, 280, 40}));
}

}  // namespace
