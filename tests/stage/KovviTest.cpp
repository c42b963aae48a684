// Boss Kovvi and its ice in whole stages run frame by frame: the attack rhythm, the stomps and
// teleports, the knock-out, and the ice's way through the air, along the ground and out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/stage/GameWorld.h"
#include "source/stage/Kovvi.h"
#include "source/stage/StageConstants.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::EnemiesOf;
using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::RecordingCanvas;

constexpr char kDataFile[] = "data/bossmap/kovvi.dat";

// A 640 x 480 map with a floor in row 11 (top y = 440). Nelet paces a closed box in the top
// left corner, out of the ice's way; Kovvi stands at (`column`, `row`) with its 80 pixels.
MapBuilder Arena(int column = 12, int row = 9, const std::string& floor = "################") {
    MapBuilder map;
    map.Legend('#', 2).Draw(Layer::Block, {"...#", "...#", "####", "", "", "", "", "", "", "", "", floor});
    map.Cell(Layer::Object, 1, 0, 11).Cell(Layer::Object, column, row, 50);
    return map;
}

class Kovvi : public stagetest::PlayTest {
protected:
    void Play(const MapBuilder& map) {
        PlayTest::Play(map, "data/bossmap/pellun.bin");
        boss = &stagetest::OnlyEnemyOf<CKovvi>();
        ice = EnemiesOf<CKovviIce>();
    }

    // Nelet falls onto the boss from 100 pixels above its top, clear of a held ice.
    void DropNeletOnBoss() {
        CPlayer& p = Nelet();
        p.x = p.nextX = boss->x + 25.0f;
        p.y = p.nextY = boss->y - 100.0f;
        p.moveState = 2;
        p.vy = p.fallSpeed;
        p.counter = 0;
    }

    CKovvi* boss = nullptr;
    std::vector<CKovviIce*> ice;
};

// The first update conjures an ice beside the boss; it is thrown 50 frames later, and the next
// comes 300 frames after the first. Thrown ice slides out of the map and is free again.
TEST_F(Kovvi, ConjuresEvery300FramesAndThrowsAt250) {
    Play(Arena());
    ASSERT_EQ(ice.size(), 3u);
    stepper.Step();
    EXPECT_EQ(SoundCount(SoundId::KovviTakesIce), 1);
    EXPECT_EQ(boss->landed, CKovvi::kAttackPeriod);
    EXPECT_EQ(ice[0]->active, 1);
    EXPECT_EQ(ice[0]->blocked, 1);
    EXPECT_EQ(ice[0]->x, 460.0f);
    EXPECT_EQ(ice[0]->y, 400.0f);
    EXPECT_EQ(ice[1]->active, 0);

    stepper.Run(49);
    EXPECT_EQ(ice[0]->x, 460.0f) << "held beside the boss";
    EXPECT_EQ(SoundCount(SoundId::KovviThrows), 0);
    stepper.Step();  // frame 51: the timer reads 250
    EXPECT_EQ(SoundCount(SoundId::KovviThrows), 1);
    EXPECT_EQ(ice[0]->blocked, 0);
    EXPECT_EQ(ice[0]->x, 456.0f) << "it moves in the frame it is thrown";
    stepper.Step();
    EXPECT_EQ(ice[0]->x, 452.0f);
    EXPECT_EQ(ice[0]->y, 400.0f) << "sliding along the floor";

    stepper.Run(248);
    EXPECT_EQ(ice[0]->active, 0) << "it left the map on the left";
    EXPECT_EQ(SoundCount(SoundId::KovviTakesIce), 1);
    stepper.Step();  // frame 301
    EXPECT_EQ(SoundCount(SoundId::KovviTakesIce), 2);
    EXPECT_EQ(ice[0]->active + ice[1]->active + ice[2]->active, 1);
    EXPECT_EQ(ice[0]->blocked, 1) << "the first free ice is conjured again";
    EXPECT_EQ(SoundCount(SoundId::Crumble), 0);
    EXPECT_EQ(Nelet().dead, 0);
}

// With every ice in use nothing is conjured and the timer stays at 0, so the sound comes again
// each frame; the first ice that is free again is taken at once.
TEST_F(Kovvi, WithNoFreeIceTheSoundRepeatsUntilOneIsFree) {
    Play(Arena());
    for (CKovviIce* i : ice) i->active = i->blocked = 1;  // held far away, so they stay put
    stepper.Run(5);
    EXPECT_EQ(SoundCount(SoundId::KovviTakesIce), 5);
    EXPECT_EQ(boss->landed, 0);

    ice[1]->active = ice[1]->blocked = 0;
    stepper.Step();
    EXPECT_EQ(SoundCount(SoundId::KovviTakesIce), 6);
    EXPECT_EQ(boss->landed, CKovvi::kAttackPeriod);
    EXPECT_EQ(ice[1]->x, boss->x - 20.0f);
    stepper.Run(5);
    EXPECT_EQ(SoundCount(SoundId::KovviTakesIce), 6);
}

// Three stomps: the first two hurt the boss, cancel the held ice and send it to the data file's
// points 60 frames later; the third knocks it out, and it sinks. Without a data file both
// points are (0, 0).
TEST_F(Kovvi, StompsTeleportToTheDataFilePointsAndTheThirdKnocksOut) {
    struct Case {
        bool dataFile;
        float p1x, p1y, p2x, p2y;
    };
    for (const Case c : {Case{true, 200, 120, 360, 200}, Case{false, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.dataFile);
        if (c.dataFile) stagetest::WriteTextFile(kDataFile, "200 120\n360 200\n");
        else std::filesystem::remove(kDataFile);
        Play(Arena());
        const std::vector<std::pair<float, float>> points = {{c.p1x, c.p1y}, {c.p2x, c.p2y}};
        for (int hit = 1; hit <= 2; ++hit) {
            SCOPED_TRACE(hit);
            stepper.Step();  // an ice is conjured beside it
            ASSERT_EQ(ice[0]->active, 1);
            DropNeletOnBoss();
            ASSERT_GT(stepper.RunUntil([&] { return boss->blocked != 0; }, 60), 0);
            EXPECT_EQ(boss->hp, 3 - hit);
            EXPECT_EQ(SoundCount(SoundId::Stomp), hit);
            EXPECT_EQ(boss->landed, 0);
            EXPECT_EQ(ice[0]->active, 0) << "the held ice vanishes in the frame of the hit";
            const float hitAtX = boss->x;
            stepper.Run(58);
            EXPECT_EQ(boss->x, hitAtX) << "not yet";
            EXPECT_EQ(boss->blocked, 1);
            stepper.Step();
            EXPECT_EQ(boss->blocked, 0);
            EXPECT_EQ(boss->x, points[std::size_t(hit - 1)].first);
            EXPECT_EQ(boss->y, points[std::size_t(hit - 1)].second);
            EXPECT_EQ(boss->landed, CKovvi::kAttackPeriod) << "the next ice comes at once";
            for (CKovviIce* i : ice) i->active = i->blocked = 0;
            boss->landed = 0;
            ASSERT_EQ(Nelet().dead, 0);
        }
        DropNeletOnBoss();
        ASSERT_GT(stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 60), 0);
        EXPECT_EQ(boss->hp, 0);
        EXPECT_EQ(boss->dying, 1);
        EXPECT_EQ(SoundCount(SoundId::Clear), 1);
        EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
        const float sunkFrom = boss->y;
        const int conjured = SoundCount(SoundId::KovviTakesIce);
        for (int i = 0; i < 10; ++i) boss->Update();  // the result keeps calling it
        EXPECT_EQ(boss->y, sunkFrom + 20.0f);
        EXPECT_EQ(SoundCount(SoundId::KovviTakesIce), conjured) << "a beaten boss conjures nothing";
    }
}

// Points near the int32 limit in the data file are held to the largest map: after the first
// stomp Kovvi stands at (4000, 4000) and the stage plays on (its ice and hit tests included)
// without an overflow.
TEST_F(Kovvi, DataFilePointsBeyondTheLargestMapAreHeldToIt) {
    stagetest::WriteTextFile(kDataFile, "2147483600 2147483600 -2147483600 2147483647");
    Play(Arena());
    stepper.Step();
    DropNeletOnBoss();
    ASSERT_GT(stepper.RunUntil([&] { return boss->blocked != 0; }, 60), 0);
    stepper.Run(59);
    EXPECT_EQ(boss->blocked, 0);
    EXPECT_EQ(boss->x, 4000.0f);
    EXPECT_EQ(boss->y, 4000.0f);
    stepper.Run(400);  // ice conjured and thrown far outside the map
    EXPECT_EQ(boss->point2X, 0);
    EXPECT_EQ(boss->point2Y, 4000);
}

// Thrown in the air, an ice moves 4 pixels left for one frame, then drops 2 pixels a frame until
// it lands and slides left; a wall breaks it with a sound.
TEST_F(Kovvi, IceFallsThenSlidesAndBreaksOnAWall) {
    // Kovvi floats at row 4; a wall of two blocks stands at column 2 on the floor.
    Play(Arena(12, 4).Draw(Layer::Block, {"...#", "...#", "####", "", "", "", "", "", "", "..#", "..#"}));
    stepper.Run(51);
    ASSERT_EQ(ice[0]->blocked, 0);
    EXPECT_EQ(ice[0]->x, 456.0f);
    EXPECT_EQ(ice[0]->y, 200.0f);

    std::vector<std::pair<float, float>> path;
    for (int i = 0; i < 300 && ice[0]->active; ++i) {
        const float x = ice[0]->x, y = ice[0]->y;
        stepper.Step();
        path.emplace_back(ice[0]->x - x, ice[0]->y - y);
    }
    ASSERT_FALSE(path.empty());
    std::size_t i = 0;
    for (; i < path.size() && path[i].second == 2.0f; ++i) EXPECT_EQ(path[i].first, 0.0f);
    EXPECT_EQ(ice[0]->active, 0);
    EXPECT_GT(i, 50u) << "it fell from the boss's height to the floor";
    const float landedY = 200.0f + 2.0f * float(i);
    EXPECT_EQ(landedY + 38.0f, 438.0f) << "resting 2 pixels above the floor";
    for (; i + 1 < path.size(); ++i) {
        EXPECT_EQ(path[i].first, -4.0f);
        EXPECT_EQ(path[i].second, 0.0f);
    }
    EXPECT_EQ(SoundCount(SoundId::Crumble), 1);
    EXPECT_GT(ice[0]->x, 80.0f) << "stopped at the wall's right side";
    EXPECT_EQ(Nelet().dead, 0);
}

// The boss's picture follows its attack timer and hurt flag; an inactive ice draws nothing.
TEST_F(Kovvi, PicturesFollowTheAttackTimer) {
    Play(Arena());
    struct Case {
        int timer;
        int hurt;
        float column;
    };
    for (const Case c : {Case{300, 0, 80}, Case{251, 0, 80}, Case{250, 0, 160}, Case{221, 0, 160},
                         Case{220, 0, 0}, Case{0, 0, 0}, Case{0, 1, 240}, Case{260, 1, 80}}) {
        SCOPED_TRACE(c.timer);
        boss->landed = c.timer;
        boss->blocked = c.hurt;
        RecordingCanvas canvas;
        GameWorld::DrawEnemies();
        ASSERT_EQ(canvas.quads.size(), 1u);
        EXPECT_EQ(canvas.quads[0].sheet, StageSheet::Kovvi);
        EXPECT_EQ(canvas.quads[0].src.x, c.column);
        EXPECT_EQ(canvas.quads[0].src.w, 80.0f);
        EXPECT_EQ(canvas.quads[0].dst.x, 480.0f);
        EXPECT_EQ(canvas.quads[0].dst.h, 80.0f);
    }
    ice[2]->active = 1;
    ice[2]->x = 100.0f;
    ice[2]->y = 50.0f;
    RecordingCanvas canvas;
    ice[2]->Draw();
    ice[1]->Draw();
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].sheet, StageSheet::ChipsSmall);
    EXPECT_EQ(canvas.quads[0].src.x, 280.0f);
    EXPECT_EQ(canvas.quads[0].src.y, 200.0f);
    EXPECT_EQ(canvas.quads[0].dst.w, 40.0f);
    EXPECT_EQ(canvas.quads[0].dst.h, 40.0f);
}

}  // namespace
