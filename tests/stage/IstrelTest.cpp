// Boss Istrel and its knives in whole stages run frame by frame: the time stop and its end,
// frozen and flying knives, their way off the map and home, the boss's drawing, and the knife
// file as the loader reads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "source/stage/BossData.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Istrel.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::EnemiesOf;
using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::MouseFrame;
using stagetest::RecordingCanvas;

constexpr char kKnifeFile[] = "data/bossmap/knife.dat";

// A 640 x 480 map with a floor in row 11 (top y = 440), Nelet at column 1 of row 9 facing right
// and Istrel at the top right; `walls` are rows 9 and 10.
MapBuilder Hall(const std::string& walls = "") {
    MapBuilder map;
    map.Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", walls, walls, "################"});
    return map.Cell(Layer::Object, 1, 9, 11).Cell(Layer::Object, 14, 1, 60);
}

class Istrel : public stagetest::PlayTest {
protected:
    void Play(const MapBuilder& map, const std::string& knives) {
        stagetest::WriteTextFile(kKnifeFile, knives);
        PlayTest::Play(map, "data/bossmap/vek.bin");
        boss = &stagetest::OnlyEnemyOf<CIstrel>();
        knives_ = EnemiesOf<CIstrelKnife>();
    }

    CIstrel* boss = nullptr;
    std::vector<CIstrelKnife*> knives_;
};

// Time stops in the 361st update and runs again in the 531st. Meanwhile Nelet walks on but no
// click turns her, the cursor's trail holds the cursor of the stop, and a frozen knife in her
// way is harmless; when time runs the knives fly and the music goes on.
TEST_F(Istrel, TimeStopsOnThe361stUpdateAndRunsAgainOnThe531st) {
    Play(Hall(), "8 480 380\n4 560 300\n");
    ASSERT_EQ(knives_.size(), 2u);
    const MouseFrame cursor{123, 45, false};
    stepper.Run(360, cursor);
    EXPECT_EQ(Nelet().control, 1);
    EXPECT_EQ(SoundCount(SoundId::TimeStop), 0);
    EXPECT_EQ(knives_[0]->active, CIstrelKnife::kIdle);

    stepper.Step(cursor);  // the 361st
    EXPECT_EQ(Nelet().control, 0);
    EXPECT_EQ(CallCount("PauseSe", SoundId::Music), 1);
    EXPECT_EQ(SoundCount(SoundId::TimeStop), 1);
    EXPECT_EQ(boss->storedCursorX, 123);
    EXPECT_EQ(boss->storedCursorY, 45);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(View.CursorHistoryX[i], 123.0f);
        EXPECT_EQ(View.CursorHistoryY[i], 45.0f);
    }
    for (CIstrelKnife* knife : knives_) EXPECT_EQ(knife->active, CIstrelKnife::kFrozen);

    const float x = Nelet().x;
    const int direction = Nelet().direction;
    stepper.Step(stagetest::OnNelet(true));
    stepper.Step(stagetest::OnNelet(false));
    EXPECT_EQ(Nelet().direction, direction) << "a click does not turn her";
    EXPECT_NE(Nelet().x, x) << "she walks on";
    stepper.Run(167);  // to the 530th
    EXPECT_EQ(Nelet().control, 0);
    EXPECT_EQ(knives_[0]->y, 380.0f) << "frozen in place";
    EXPECT_EQ(Nelet().dead, 0) << "she passed the frozen knife unharmed";
    EXPECT_EQ(CallCount("StopSe", SoundId::TimeStop), 0);

    stepper.Step();  // the 531st
    EXPECT_EQ(Nelet().control, 1);
    EXPECT_EQ(boss->counter, 0);
    EXPECT_EQ(CallCount("PauseSe", SoundId::Music), 2) << "the music resumes";
    EXPECT_EQ(CallCount("StopSe", SoundId::TimeStop), 1);
    EXPECT_EQ(SoundCount(SoundId::KnivesFly), 1);
    for (CIstrelKnife* knife : knives_) EXPECT_EQ(knife->active, CIstrelKnife::kFlying);
    EXPECT_EQ(knives_[0]->y, 376.0f);
    EXPECT_EQ(knives_[1]->x, 556.0f);

    // The next stop comes 531 updates after the first.
    stepper.Run(530);
    EXPECT_EQ(SoundCount(SoundId::TimeStop), 2);
}

// Nelet is shut in a pit under a knife's home: frozen, the knife does her no harm; flying, it
// kills her at the next contact test.
TEST_F(Istrel, AKnifeThatFliesWhileOverlappingNeletKillsHer) {
    Play(Hall("#.#"), "8 44 380\n");
    stepper.Run(530);
    EXPECT_EQ(knives_[0]->active, CIstrelKnife::kFrozen);
    EXPECT_EQ(Nelet().dead, 0);
    stepper.Step();
    EXPECT_EQ(knives_[0]->active, CIstrelKnife::kFlying);
    EXPECT_EQ(Nelet().dead, 0);
    stepper.Step();
    EXPECT_NE(Nelet().dead, 0);
}

// A flying knife leaves the map 40 pixels beyond its top, left or bottom edge, or as soon as its
// left edge passes the right edge; it is then idle at home, and the next stop shows it there.
TEST_F(Istrel, KnivesLeaveTheMapAndWaitAtHome) {
    struct Case {
        int direction;
        float homeX, homeY;
        float lastX, lastY;  // its last position on the map
    };
    const Case cases[] = {
        {2, 100, 400, 100, 520}, {8, 100, 400, 100, -40}, {4, 100, 400, -40, 400}, {6, 100, 400, 640, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Play(Hall("#.#"), std::to_string(c.direction) + " 100 400\n");
        CIstrelKnife& knife = *knives_.at(0);
        knife.active = CIstrelKnife::kFlying;
        float lastX = knife.x, lastY = knife.y;
        for (int i = 0; i < 400 && knife.active == CIstrelKnife::kFlying; ++i) {
            lastX = knife.x;
            lastY = knife.y;
            knife.Update();
        }
        EXPECT_EQ(knife.active, CIstrelKnife::kIdle);
        EXPECT_EQ(lastX, c.lastX);
        EXPECT_EQ(lastY, c.lastY);
        EXPECT_EQ(knife.x, c.homeX);
        EXPECT_EQ(knife.nextY, c.homeY);
    }
}

// The boss's picture by its cycle and the knock-out; during the stop the tint over the screen
// and the circle centred on the boss, turning 64 a frame while the stage runs and fading over
// the stop's last 128 frames.
TEST_F(Istrel, DrawsTheTintAndTheTurningCircleOnlyDuringTheStop) {
    Play(Hall(), "6 40 240\n4 80 280\n8 120 320\n2 160 260\n");
    CIstrel& b = *boss;
    const auto drawn = [&] {
        RecordingCanvas canvas;
        GameWorld::DrawEnemies();
        return canvas.quads;
    };

    auto quads = drawn();
    ASSERT_EQ(quads.size(), 1u) << "idle knives are not drawn";
    EXPECT_EQ(quads[0].sheet, StageSheet::Istrel);
    EXPECT_EQ(quads[0].src.x, 20.0f);
    EXPECT_EQ(quads[0].dst.x, 560.0f);
    EXPECT_EQ(quads[0].dst.w, 40.0f);

    stepper.Run(361);
    quads = drawn();
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_EQ(quads[0].src.x, 180.0f);
    EXPECT_EQ(quads[1].sheet, StageSheet::IstrelEffect);
    EXPECT_EQ(quads[1].colour, 0x9BFFFFFFu);
    EXPECT_EQ(quads[1].dst.w, 640.0f);
    EXPECT_EQ(quads[2].sheet, StageSheet::Circle);
    EXPECT_EQ(quads[2].dst.x, 560.0f - View.CameraX - 236.0f);
    EXPECT_EQ(quads[2].dst.y, 40.0f - View.CameraY - 216.0f);
    EXPECT_EQ(quads[2].dst.w, 512.0f);
    EXPECT_EQ(quads[2].angle, 0u);
    EXPECT_EQ(quads[2].colour, 0xFFFFFFFFu);
    const float knifeSrc[][4] = {{80, 80, 40, 32}, {0, 80, 40, 32}, {40, 80, 32, 40}, {120, 80, 32, 40}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(quads[3 + i].sheet, StageSheet::Istrel);
        EXPECT_EQ(quads[3 + i].src.x, knifeSrc[i][0]);
        EXPECT_EQ(quads[3 + i].src.y, knifeSrc[i][1]);
        EXPECT_EQ(quads[3 + i].dst.w, knifeSrc[i][2]);
        EXPECT_EQ(quads[3 + i].dst.h, knifeSrc[i][3]);
    }
    EXPECT_EQ(drawn()[2].angle, 64u);
    View.StageRunning = false;
    EXPECT_EQ(drawn()[2].angle, 128u);
    EXPECT_EQ(drawn()[2].angle, 128u) << "the pause menu holds the circle";
    View.StageRunning = true;
    b.timer = 65407;
    EXPECT_EQ(drawn()[2].angle, 65407u);
    EXPECT_EQ(b.timer, 0);

    b.counter = 500;
    EXPECT_EQ(drawn()[2].colour, 0x3CFFFFFFu) << "alpha 2 x 30";
    b.counter = 403;
    EXPECT_EQ(drawn()[2].colour, 0xFEFFFFFFu);

    Nelet().bossKO = 1;
    quads = drawn();
    ASSERT_EQ(quads.size(), 5u) << "no tint and no circle after the knock-out";
    EXPECT_EQ(quads[0].src.x, 260.0f);
}

// The knife file: integers up to the first token that is not one, whole triples only, no knife
// for direction 0, and no more than the cap.
TEST_F(Istrel, TheKnifeFileIsReadStrictly) {
    struct Case {
        std::string text;
        std::vector<int> directions;
    };
    std::string many;
    for (std::size_t i = 0; i < kMaxKnives + 20; ++i) many += "6 " + std::to_string(i) + " 10\n";
    const Case cases[] = {
        {"6 10 20\n8 30 40", {6, 8}},
        {"6 10 20 4 50", {6}},                    // a partial triple
        {"6 10 20 0 30 40 2 50 60", {6, 2}},      // direction 0
        {"6 10 20 8 x 40 2 50 60", {6}},          // junk ends the file
        {"4 1 2 8 3 4.5 6 7 8", {4}},             // so does a number that is no integer
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Play(Hall(), c.text);
        std::vector<int> directions;
        for (CIstrelKnife* knife : knives_) directions.push_back(knife->direction);
        EXPECT_EQ(directions, c.directions);
    }

    Play(Hall(), many);
    ASSERT_EQ(knives_.size(), kMaxKnives);
    EXPECT_EQ(knives_.back()->homeX, int(kMaxKnives) - 1);

    std::filesystem::remove(kKnifeFile);
    LoadStage(Hall().Write("data/bossmap/vek.bin"));
    EXPECT_TRUE(EnemiesOf<CIstrelKnife>().empty());
    EXPECT_EQ(EnemiesOf<CIstrel>().size(), 1u);
}

}  // namespace
