// Boss Fennil: her orbs, her switches into the flying phase, the charm throws by hit points with
// the random pick of the reflectable charm, clicks that reflect or dispel charms, and the hits
// that beat her.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "source/stage/BossMapBlocks.h"
#include "source/stage/Fennil.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/StageRandom.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::Rows;

int Four() { return 4; }

// Nelet penned top left; Fennil 140 on the floor of row 10, with a turning switch ('s') and a
// phase switch ('p') out of everyone's way.
MapBuilder Arena() {
    auto blocks = Rows({{2, ".#"}, {3, ".#"}, {4, "##.........sp"}, {10, "################"}});
    MapBuilder map(16, 12);
    map.Legend('#', 2).Legend('s', 221).Legend('p', 222).Legend('N', 11).Legend('F', 140);
    map.Draw(Layer::Block, blocks).Draw(Layer::Object, Rows({{2, "N"}, {8, "..........F"}}));
    return map;
}

class Fennil : public stagetest::PlayTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ReplaceStageRandom(Four);
        Play(Arena(), "data/bossmap/fennil.bin");
        Input = StageInput{};
    }
    void TearDown() override {
        ReplaceStageRandom(nullptr);
        StageTest::TearDown();
    }

    CFennil& Boss() { return *stagetest::EnemiesOf<CFennil>().at(0); }
    std::vector<COnmyo*> Orbs() { return stagetest::EnemiesOf<COnmyo>(); }
    std::vector<COfuda*> Charms() { return stagetest::EnemiesOf<COfuda>(); }

    int ActiveOrbs() {
        int n = 0;
        for (COnmyo* orb : Orbs()) n += orb->active != 0 ? 1 : 0;
        return n;
    }
    std::vector<COfuda*> LiveCharms() {
        std::vector<COfuda*> live;
        for (COfuda* charm : Charms())
            if (charm->active != 0) live.push_back(charm);
        return live;
    }


    // Fennil flying at the top with her throw due in the next update.
    CFennil& ReadyToThrow(int hp) {
        CFennil& f = Boss();
        f.blocked = CFennil::kFlying;
        f.type = CFennil::kRisen;
        f.counter = CFennil::kThrowFrames - 1;
        f.hp = hp;
        f.y = f.nextY = 20.0f;
        return f;
    }

    // A fresh left click at a charm's screen middle (or anywhere) in the current mouse block.
    void ClickAt(float x, float y) {
        Input.prev = StageMouse{};
        Input.now = StageMouse{};
        Input.now.x = int(x);
        Input.now.y = int(y);
        Input.now.click_l = true;
        Input.now.st_l = 2;
    }
    void ClickOn(const COfuda& charm) { ClickAt(charm.x - View.CameraX + 20.0f, charm.y - View.CameraY + 20.0f); }

    // A charm sent back at Fennil's body.
    COfuda& ReflectedAt(CFennil& f, std::size_t index) {
        COfuda& charm = *Charms().at(index);
        charm.Launch(true, f.x + 10.0f, f.y + 10.0f, 0.0f, 0.0f);
        charm.type = 1;
        return charm;
    }

};

// The first orb goes out in the very first frame beside her, walking her way; then one every
// 332 frames. Orbs walk, turn at the map edge and kill Nelet on contact.
TEST_F(Fennil, SendsAnOrbAtOnceAndEvery332Frames) {
    CFennil& f = Boss();
    stepper.Step();
    ASSERT_EQ(ActiveOrbs(), 1);
    COnmyo& orb = *Orbs()[0];
    EXPECT_EQ(orb.y, f.y);
    EXPECT_EQ(orb.direction, 4);
    EXPECT_EQ(orb.x, f.x - 80.0f - 1.5f) << "placed, then its first step";
    stepper.Run(331);
    EXPECT_EQ(ActiveOrbs(), 1);
    EXPECT_EQ(orb.direction, 6) << "turned at the left edge";
    stepper.Step();
    EXPECT_EQ(ActiveOrbs(), 2);

    // Facing right, the orb goes out on her right.
    f.direction = 6;
    stepper.Run(332);
    COnmyo& third = *Orbs()[2];
    EXPECT_EQ(third.active, 1);
    EXPECT_EQ(third.direction, 6);
    EXPECT_GT(third.x, f.x + 80.0f);

    // Nelet walking into an orb dies.
    CPlayer& p = Nelet();
    p.x = p.nextX = orb.x + 10.0f;
    p.y = p.nextY = orb.y;
    stepper.Step();
    EXPECT_EQ(p.dead, 1);
    EXPECT_EQ(SoundCount(SoundId::Death), 1);
}

// The phase switch clears the orbs and sends her up 3 pixels a frame to 20 below the top of the
// view, where the throws begin; the turning switch turns her round.
TEST_F(Fennil, SwitchesTurnHerAndStartTheFlyingPhase) {
    CFennil& f = Boss();
    stepper.Run(2);
    auto switches = stagetest::ObjectsOf<CFennilSwitch>();
    ASSERT_EQ(switches.size(), 2u);
    switches[0]->Touch(SignalCode::TouchByNelet);
    stepper.Step();
    EXPECT_EQ(f.direction, 6);
    switches[1]->Touch(SignalCode::TouchByNelet);
    stepper.Step();
    EXPECT_EQ(f.blocked, CFennil::kPhaseChange);
    EXPECT_EQ(ActiveOrbs(), 1);

    View.CameraY = 1.0f;  // so the rise ends between two steps
    const float y = f.y;
    f.Update();
    EXPECT_EQ(f.blocked, CFennil::kFlying);
    EXPECT_EQ(ActiveOrbs(), 0);
    EXPECT_EQ(f.y, y - 3.0f);
    for (int i = 0; i < 98; ++i) f.Update();
    EXPECT_EQ(f.y, y - 297.0f);
    f.Update();
    EXPECT_EQ(f.y, 21.0f) << "clamped to the top of the view";
    EXPECT_EQ(f.type, CFennil::kRisen);
    for (int i = 0; i < CFennil::kThrowFrames - 1; ++i) f.Update();
    EXPECT_EQ(SoundCount(SoundId::FennilThrow), 0);
    f.Update();
    EXPECT_EQ(SoundCount(SoundId::FennilThrow), 1);
    EXPECT_EQ(f.y, 21.0f);
    EXPECT_EQ(f.counter, 0);
}

// Each throw by her hit points, with the random source fixed at 4: one aimed reflectable charm;
// three aimed, the middle one turned both ways, the second reflectable (4 mod 3); six in fixed
// directions, the fifth reflectable (4 mod 6).
TEST_F(Fennil, ThrowsByHitPoints) {
    struct Case {
        int hp;
        std::size_t charms;
        int reflectable;
    };
    const Case cases[] = {{9, 1, 0}, {6, 1, 0}, {5, 3, 1}, {3, 3, 1}, {2, 6, 4}, {1, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        for (COfuda* charm : Charms()) charm->active = 0;
        CFennil& f = ReadyToThrow(c.hp);
        CPlayer& p = Nelet();
        p.x = f.x - 20.0f + 300.0f;  // the aim: 300 right and 400 down from her throw centre
        p.y = f.y - 30.0f + 400.0f;
        f.Update();
        const auto live = LiveCharms();
        ASSERT_EQ(live.size(), c.charms);
        for (std::size_t i = 0; i < live.size(); ++i) {
            SCOPED_TRACE(i);
            const COfuda& charm = *live[i];
            EXPECT_EQ(charm.active, int(i) == c.reflectable ? COfuda::kReflectable : COfuda::kPlain);
            EXPECT_EQ(charm.type, 0);
            EXPECT_EQ(charm.x, charm.nextX);
            if (c.charms < 6) {
                EXPECT_NEAR(std::hypot(charm.vx, charm.vy), 4.0f, 1e-5);
            }
        }
        if (c.charms == 1) {
            EXPECT_NEAR(live[0]->vx, 2.4f, 1e-5);
            EXPECT_NEAR(live[0]->vy, 3.2f, 1e-5);
            EXPECT_NEAR(live[0]->x, f.x + 20.0f + 12.0f, 1e-4);
            EXPECT_NEAR(live[0]->y, f.y + 30.0f + 16.0f, 1e-4);
        } else if (c.charms == 3) {
            EXPECT_NEAR(live[0]->vx, 2.4f, 1e-5);
            // The side charms fly 0.5233333 radians either side; they start 2.0933333 round.
            const float cosine = (live[1]->vx * 0.6f + live[1]->vy * 0.8f) / 4.0f;
            EXPECT_NEAR(std::acos(cosine), 0.5233333f, 1e-4);
            EXPECT_NEAR(live[1]->vx + live[2]->vx, 2.0f * std::cos(0.5233333f) * 2.4f, 1e-4);
            const float startCos = ((live[1]->x - f.x - 20.0f) * 0.6f + (live[1]->y - f.y - 30.0f) * 0.8f) / 20.0f;
            EXPECT_NEAR(std::acos(startCos), 2.0933333f, 1e-4);
        } else {
            const float speeds[6][2] = {{4, 0}, {-4, 0}, {2.8f, -2.8f}, {2.8f, 2.8f}, {-2.8f, 2.8f}, {-2.8f, -2.8f}};
            const float starts[6][2] = {{40, 30}, {0, 30}, {30, 20}, {30, 40}, {10, 40}, {10, 20}};
            for (std::size_t i = 0; i < 6; ++i) {
                EXPECT_EQ(live[i]->vx, speeds[i][0]);
                EXPECT_EQ(live[i]->vy, speeds[i][1]);
                EXPECT_EQ(live[i]->x, f.x + starts[i][0]);
                EXPECT_EQ(live[i]->y, f.y + starts[i][1]);
            }
        }
    }
    EXPECT_EQ(SoundCount(SoundId::FennilThrow), 6);
}

// A throw passes over a reflectable charm still flying but takes plain ones again.
TEST_F(Fennil, AThrowSkipsFlyingReflectableCharmsOnly) {
    CFennil& f = ReadyToThrow(4);
    f.Update();
    const auto charms = Charms();
    ASSERT_EQ(charms[1]->active, COfuda::kReflectable);
    const float firstX = charms[1]->x;
    for (COfuda* charm : charms) charm->Update();
    f.counter = CFennil::kThrowFrames - 1;
    f.Update();
    EXPECT_EQ(charms[0]->animCounter, 0) << "a plain charm thrown again";
    EXPECT_EQ(charms[1]->animCounter, 1) << "the reflectable one flies on";
    EXPECT_NE(charms[1]->x, firstX);
    EXPECT_EQ(charms[2]->active, COfuda::kReflectable) << "the second of the three taken";
    EXPECT_EQ(charms[3]->active, COfuda::kPlain);
    EXPECT_EQ(LiveCharms().size(), 4u);
}

// A fresh click reflects a reflectable charm (once) and dispels a plain one; nothing happens
// while Nelet takes no orders, or without a fresh click. A charm lives 580 frames.
TEST_F(Fennil, ClicksReflectOrDispelCharms) {
    CFennil& f = ReadyToThrow(4);
    f.Update();
    auto live = LiveCharms();
    ASSERT_EQ(live.size(), 3u);
    COfuda& plain = *live[0];
    COfuda& reflectable = *live[1];

    Nelet().control = 0;
    ClickOn(reflectable);
    reflectable.Update();
    ClickOn(plain);
    plain.Update();
    EXPECT_EQ(reflectable.type, 0);
    EXPECT_EQ(plain.active, COfuda::kPlain);
    Nelet().control = 1;

    ClickOn(plain);
    Input.prev.st_l = 3;  // held since the previous frame: no fresh click
    plain.Update();
    EXPECT_EQ(plain.active, COfuda::kPlain);

    const float vx = reflectable.vx, vy = reflectable.vy;
    ClickOn(reflectable);
    reflectable.Update();
    EXPECT_EQ(reflectable.type, 1);
    EXPECT_EQ(reflectable.vx, -vx);
    EXPECT_EQ(reflectable.vy, -vy);
    EXPECT_EQ(reflectable.animCounter, 0);
    EXPECT_EQ(SoundCount(SoundId::CharmReflected), 1);
    ClickOn(reflectable);
    reflectable.Update();
    EXPECT_EQ(reflectable.vx, -vx) << "a reflected charm takes no second click";
    EXPECT_EQ(SoundCount(SoundId::CharmReflected), 1);

    ClickOn(plain);
    plain.Update();
    EXPECT_EQ(plain.active, 0);
    EXPECT_EQ(SoundCount(SoundId::CharmDispelled), 1);

    Input = StageInput{};
    COfuda& last = *live[2];
    for (int i = 1; i < COfuda::kLifeFrames; ++i) last.Update();
    EXPECT_NE(last.active, 0);
    last.Update();
    EXPECT_EQ(last.active, 0);
}

// Each of the first eight reflected hits costs a hit point and gives 60 hurt frames; the ninth
// beats her, and she sinks, throwing nothing more, while the result runs.
TEST_F(Fennil, TheNinthReflectedHitBeatsHer) {
    CFennil& f = ReadyToThrow(9);
    for (int hit = 1; hit <= 8; ++hit) {
        SCOPED_TRACE(hit);
        ReflectedAt(f, 0).Update();
        EXPECT_EQ(f.hp, 9 - hit);
        EXPECT_EQ(f.blocked, CFennil::kHurt);
        stagetest::RecordingCanvas canvas;
        f.Draw();
        EXPECT_EQ(canvas.quads.at(0).src.x, 400.0f);
        for (int i = 0; i < CFennil::kHurtFrames - 1; ++i) f.Update();
        EXPECT_EQ(f.blocked, CFennil::kHurt);
        f.Update();
        EXPECT_EQ(f.blocked, CFennil::kFlying);
    }
    EXPECT_EQ(SoundCount(SoundId::CharmHitsFennil), 8);
    EXPECT_EQ(Nelet().bossKO, 0);
    const float y = f.y;
    COfuda& last = ReflectedAt(f, 0);
    last.Update();
    EXPECT_EQ(last.active, 0);
    EXPECT_EQ(f.hp, 0);
    EXPECT_EQ(Nelet().bossKO, 1);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(scene.Calls("StopSe").size(), 1u);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    EXPECT_EQ(f.y, y + 2.0f) << "the first sinking frame";

    scene.calls.clear();
    for (int i = 0; i < 600; ++i) f.Update();
    EXPECT_EQ(SoundCount(SoundId::FennilThrow), 0);
    EXPECT_EQ(f.y, 480.0f);
}

// Two reflected charms meeting her last hit point in one frame beat her once: the second passes
// a Fennil already at zero, whose hit points never go below it.
TEST_F(Fennil, ASecondCharmPassesABeatenFennil) {
    CFennil& f = ReadyToThrow(1);
    COfuda& first = ReflectedAt(f, 0);
    COfuda& second = ReflectedAt(f, 1);
    first.Update();
    second.Update();
    EXPECT_EQ(f.hp, 0);
    EXPECT_EQ(second.active, COfuda::kReflectable);
    EXPECT_EQ(SoundCount(SoundId::CharmHitsFennil), 1);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
}

// Nelet right at the aim point gives the aim no length: the charm goes straight down.
TEST_F(Fennil, AZeroLengthAimThrowsStraightDown) {
    CFennil& f = ReadyToThrow(9);
    Nelet().x = f.x - 20.0f;
    Nelet().y = f.y - 30.0f;
    f.Update();
    const auto live = LiveCharms();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->vx, 0.0f);
    EXPECT_EQ(live[0]->vy, 4.0f);
    EXPECT_EQ(live[0]->y, f.y + 30.0f + 20.0f);
}

// Her cells by phase and direction; the orb turned by its timer; charms by state.
TEST_F(Fennil, DrawsHerOrbsAndCharms) {
    CFennil& f = Boss();
    struct Case {
        int phase, direction, frame;
        float column, row;
    };
    const Case cases[] = {
        {0, 4, 0, 0, 0}, {0, 6, 0, 0, 160}, {2, 4, 0, 240, 0}, {2, 4, 1, 320, 0}, {3, 6, 0, 400, 160},
    };
    for (const Case& c : cases) {
        f.blocked = c.phase;
        f.direction = c.direction;
        f.frame = c.frame;
        stagetest::RecordingCanvas canvas;
        f.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        EXPECT_EQ(canvas.quads[0].sheet, StageSheet::Fennil);
        EXPECT_EQ(canvas.quads[0].src.x, c.column);
        EXPECT_EQ(canvas.quads[0].src.y, c.row);
    }
    f.blocked = CFennil::kStanding;
    stepper.Step();
    COnmyo& orb = *Orbs()[0];
    orb.timer = 3;
    COfuda& charm = *Charms()[0];
    stagetest::RecordingCanvas canvas;
    orb.Draw();
    charm.Draw();
    charm.Launch(true, 100.0f, 100.0f, 0.0f, 0.0f);
    charm.Draw();
    charm.active = COfuda::kPlain;
    charm.Draw();
    ASSERT_EQ(canvas.quads.size(), 3u);
    EXPECT_EQ(canvas.quads[0].angle, 3u * 512u);
    EXPECT_EQ(canvas.quads[0].src.y, 80.0f);
    EXPECT_EQ(canvas.quads[1].src.x, 80.0f);
    EXPECT_EQ(canvas.quads[1].angle, 1u);
    EXPECT_EQ(canvas.quads[1].dst.w, 40.0f);
    EXPECT_EQ(canvas.quads[2].src.x, 120.0f);
}

}  // namespace
