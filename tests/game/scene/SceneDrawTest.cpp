// The in-stage scene's drawing, read from the draw log: panel numbers, pause menu, intro cards,
// doll and trail, the lost try and the result screens, the order of the sheets, and a few
// golden frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "source/stage/GameWorld.h"
#include "source/stage/View.h"
#include "source/task/StageDigits.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/render/Golden.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"

namespace scenetest {
namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

// Key code passed to Key() to open and close the pause menu.
constexpr int kEsc = 1;

// A 16 x 12 map with a floor of block 2 along the bottom row and object 11, placed by 'N', at
// column 2 of row 8.
MapBuilder Stage() {
    return MapBuilder()
        .Legend('N', 11)
        .Legend('#', 2)
        .Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "################"})
        .Draw(Layer::Object, {"", "", "", "", "", "", "", "", "..N"});
}

// Keeps the destination x of each quad whose destination y is exactly y, in draw order. Exact
// float comparison works because the panel places glyphs on whole pixels.
std::vector<float> XsAt(const std::vector<kit::LoggedQuad>& quads, float y) {
    std::vector<float> xs;
    for (const kit::LoggedQuad& q : quads)
        if (q.dst.y == y) xs.push_back(q.dst.x);
    return xs;
}

class SceneDraw : public SceneTest {};

// Index 1 is the first digit after the panel's first window2 quad; its source x is 625 plus 17 per
// digit value, so a time of 5 gives 710. Digits stand 21 pixels apart and end at x 72: 300 gives
// 30, 51, 72. A limit of 0 shows 999, 12345 is held to four digits of 9 starting at x 9, and a
// negative time draws one glyph at source x 795, one 17-pixel step past the glyph of 9.
TEST_F(SceneDraw, PanelTimeDigits) {
    const struct {
        int limit;
        int timeLeft;
        std::vector<float> xs;
        float firstSourceX;
    } cases[] = {
        {300, 5, {72}, 625 + 5 * 17},
        {300, 300, {30, 51, 72}, 625 + 3 * 17},
        {0, 0, {30, 51, 72}, 625 + 9 * 17},  // no limit: 999
        {300, 12345, {9, 30, 51, 72}, 625 + 9 * 17},  // held to 9999
        {300, -3, {72}, 795},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        Stage().TimeLimit(c.limit).Write("data/mainmap/t.bin");
        SceneStepper stage("data/mainmap/t.bin");
        stage.Player().timeLeft = c.timeLeft;
        stage.Step();
        const auto digits = XsAt(stage.Draws("window2"), 425.0f);
        EXPECT_EQ(digits, c.xs);
        ASSERT_FALSE(stage.Draws("window2").empty());
        EXPECT_EQ(stage.Draws("window2")[1].src.x, c.firstSourceX);
    }
}

// Star counts end where the single digit stands, so counts above 9 grow to the left; key counts
// are right-aligned on their own edges.
TEST_F(SceneDraw, PanelStarsAndKeys) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.Player().starsGot = 3;
    stage.Player().starTotal = 12;
    stage.Player().keys = {0, 2, 10};
    stage.Step();
    // Seven digit quads in all: one for 3, two for 12, one each for the key counts 0 and 2, and
    // two for 10.
    EXPECT_EQ(XsAt(stage.Draws("window2"), 430.0f), (std::vector<float>{210, 225, 242, 524, 568, 595, 612}));
}

// Digits end at the given x and step left by the given width. 1069 in steps of 56 ending at 542
// gives four quads at 318, 374, 430 and 486, each 54 wide. A single 0 in steps of 38 ending at 380
// lands at 342.
TEST_F(SceneDraw, DigitsOfEachGlyphSet) {
    stagetest::RecordingCanvas canvas;
    DrawDigits(canvas, DigitGlyphs::Huge, 1069, 542.0f, 56.0f, 320.0f);
    ASSERT_EQ(canvas.quads.size(), 4u);
    const float xs[] = {318, 374, 430, 486};
    const StageRect srcs[] = {{0, 785, 54, 65}, {216, 852, 54, 65}, {0, 852, 54, 65}, {162, 852, 54, 65}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(canvas.quads[i].sheet, StageSheet::StageEffect);
        EXPECT_EQ(canvas.quads[i].dst.x, xs[i]);
        EXPECT_EQ(canvas.quads[i].dst.w, 54.0f);
        EXPECT_EQ(canvas.quads[i].src.x, srcs[i].x);
        EXPECT_EQ(canvas.quads[i].src.y, srcs[i].y);
    }
    canvas.quads.clear();
    DrawDigits(canvas, DigitGlyphs::LargeStar, 0, 380.0f, 38.0f, 240.0f);
    ASSERT_EQ(canvas.quads.size(), 1u);
    EXPECT_EQ(canvas.quads[0].dst.x, 342.0f);
    EXPECT_EQ(canvas.quads[0].src.x, 343.0f);
    EXPECT_EQ(canvas.quads[0].src.y, 570.0f);
}

// With the cursor away from every item the menu is one quad. Hovering the third item at (300, 180)
// adds three more, and the third of those sits at (246, 136). Over empty space at (80, 180) the
// count is 3.
TEST_F(SceneDraw, PauseMenuQuadsByHoveredItem) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro().MoveTo(300, 50).Key(kEsc).Step(2);
    ASSERT_EQ(stage.Draws("Msubmenu").size(), 1u);
    stage.MoveTo(300, 180).Step(2);
    const auto third = stage.Draws("Msubmenu");
    ASSERT_EQ(third.size(), 4u);
    EXPECT_EQ(third[2].dst.x, 246.0f);
    EXPECT_EQ(third[2].dst.y, 136.0f);  // the highlighted item one pixel lower
    EXPECT_EQ(third[2].src.y, 130.0f);
    EXPECT_EQ(third[3].dst.x, 356.0f);
    stage.MoveTo(80, 180).Step(2);
    EXPECT_EQ(stage.Draws("Msubmenu").size(), 3u);
}

// Ten frames into the intro one card shows, at x 165, with an alpha byte of 119 over white. A
// click moves on to the card at source y 115, and the doll is drawn as one quad with no trail
// until play starts.
TEST_F(SceneDraw, IntroCardsAndNoTrailOutsidePlay) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.Step(10);
    auto cards = stage.Draws("StageEffect");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].colour, 0xFFFFFFFFu & ((unsigned(18 + 101) << 24) | 0xFFFFFFu));
    EXPECT_EQ(cards[0].dst.x, 165.0f);
    stage.MoveTo(200, 200).PressLeft().Step().ReleaseLeft().Step();
    cards = stage.Draws("StageEffect");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].src.y, 115.0f);  // the second card after the click
    EXPECT_EQ(stage.Draws("tassik").size(), 1u);  // the doll, no trail

    stage.StepUntil([&] { return stage.Scene().ViewMode == CTaskMain::Play; });
    // Two moves give the trail an earlier cursor place, 260, which doll[1] must show offset 35
    // pixels and 10 wide. Opening the pause menu removes the trail again.
    stage.MoveTo(260, 200).Step().MoveTo(300, 200).Step();
    // The trail: earlier cursor places, not the current one, 35 pixels in and 10 wide.
    const auto doll = stage.Draws("tassik");
    ASSERT_GE(doll.size(), 2u);
    EXPECT_EQ(doll[1].dst.x, 260.0f + 35.0f);
    EXPECT_EQ(doll[1].dst.w, 10.0f);
    stage.Key(kEsc).Step(2);
    EXPECT_EQ(stage.Draws("tassik").size(), 1u);
}

// The doll's y follows the counter. Up to 30 it rises one pixel per frame from the cursor's 200
// (30 gives 170) with source y 40. From 31 it falls one per frame with source y 80, so 139 gives
// 279. By 141 it is back at 200.
TEST_F(SceneDraw, CaughtDollRisesAndFalls) {
    Stage().Write("data/mainmap/t.bin");
    const struct {
        int counter;
        float y;
        float srcY;
    } cases[] = {{0, 200, 40}, {30, 170, 40}, {31, 171, 80}, {139, 279, 80}, {141, 200, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro().MoveTo(300, 200).Step(2);
        stage.Player().dollCaught = 1;
        stage.Player().counter = c.counter;
        stage.Step();
        const auto doll = stage.Draws("tassik");
        ASSERT_EQ(doll.size(), 1u);
        EXPECT_EQ(doll[0].dst.y, c.y);
        EXPECT_EQ(doll[0].src.y, c.srcY);
    }
}

// A fresh click in play shows a sparkle at the doll's corner for 13 frames, growing from 2 to
// 4 to 6 pixels; a click while it shows does not restart it, a click on the frame after it has
// gone starts the next one.
TEST_F(SceneDraw, ClickSparkleGrowsOverThirteenFramesThenGoes) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro().MoveTo(500, 100).Step(3);
    stage.Click(500, 100).Step();
    std::vector<float> sizes;
    for (int frame = 1; frame <= 15; ++frame) {
        if (frame == 6 || frame == 14) stage.Click(500, 100);
        stage.Step();
        float size = 0.0f;
        for (const kit::LoggedQuad& q : stage.Draws("tassik")) {
            // Only quads at source x 40 with source y of 22 or more are sparkle quads. The sparkle
            // sits 3 pixels up and left of the cursor at (500, 100), and its source y is 22, 28 or
            // 34 for sizes 2, 4 and 6.
            if (q.src.x != 40.0f || q.src.y < 22.0f) continue;
            EXPECT_EQ(q.dst.x, 497.0f);
            EXPECT_EQ(q.dst.y, 97.0f);
            EXPECT_EQ(q.src.y, q.dst.w == 2.0f ? 22.0f : q.dst.w == 4.0f ? 28.0f : 34.0f);
            size = q.dst.w;
        }
        sizes.push_back(size);
    }
    EXPECT_EQ(sizes, (std::vector<float>{2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6, 6, 6, 0, 2}));
}

// At counter 140 of a lost try only the black overlay draws, with colour 0x8CFFFFFF. One frame
// later the two buttons appear at x 60 and 340 on y 260.
TEST_F(SceneDraw, LostTryDarkensThenShowsItsButtons) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro();
    stage.Player().dead = 1;
    stage.Player().counter = 140;
    stage.Step();
    ASSERT_EQ(stage.Draws("black").size(), 1u);
    EXPECT_EQ(stage.Draws("black")[0].colour, 0x8CFFFFFFu);
    EXPECT_TRUE(stage.Draws("StageEffect").empty());
    stage.Step();
    EXPECT_EQ(XsAt(stage.Draws("StageEffect"), 260.0f), (std::vector<float>{60, 340}));
}

// The number of result pieces rises at each listed counter threshold, from none at 100 to 20 at
// 381. Past counter 200 a black overlay draws with alpha counter minus 200, held at 155 from 355,
// so 281 gives 81.
TEST_F(SceneDraw, GoalResultBuildsUpByThresholds) {
    const struct {
        int counter;
        std::size_t pieces;
    } cases[] = {{100, 0}, {101, 1},  {161, 2},  {181, 4},  {201, 8},  {241, 9},
                 {261, 10}, {281, 12}, {321, 13}, {341, 14}, {361, 15}, {381, 20}};
    Stage().TimeLimit(200).Write("data/mainmap/t.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro();
        CPlayer& player = stage.Player();
        player.goal = 1;
        player.counter = c.counter;
        player.timeLeft = 70;
        player.starsGot = 2;
        player.starTotal = 3;
        stage.Scene().score = 110;
        stage.Step();
        EXPECT_EQ(stage.Draws("StageEffect").size(), c.pieces);
        const auto black = stage.Draws("black");
        if (c.counter > 200) {
            ASSERT_EQ(black.size(), 1u);
            EXPECT_EQ(black[0].colour >> 24, unsigned(c.counter >= 355 ? 155 : c.counter - 200));
        } else {
            EXPECT_TRUE(black.empty());
        }
    }
}

// A boss result draws no black up to counter 150. The alpha then rises two per frame, as 151 gives
// 2 and 277 gives 254, reaching 255 at 278, when all 21 pieces appear at once.
TEST_F(SceneDraw, BossResultFadesThenShowsEverything) {
    Stage().TimeLimit(300).Write("data/bossmap/b.bin");
    const struct {
        int counter;
        std::size_t pieces;
        int blackAlpha;  // -1: no black quad
    } cases[] = {{150, 0, -1}, {151, 0, 2}, {277, 0, 254}, {278, 21, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        SceneStepper stage("data/bossmap/b.bin");
        stage.SkipIntro();
        CPlayer& player = stage.Player();
        player.bossKO = 1;
        player.counter = c.counter;
        player.timeLeft = 112;
        stage.Scene().score = 112;
        stage.Step();
        EXPECT_EQ(stage.Draws("StageEffect").size(), c.pieces);
        const auto black = stage.Draws("black");
        if (c.blackAlpha < 0) {
            EXPECT_TRUE(black.empty());
        } else {
            ASSERT_EQ(black.size(), 1u);
            EXPECT_EQ(int(black[0].colour >> 24), c.blackAlpha);
        }
    }
}

// A body that queues one quad on every sheet, so the render order shows in the log.
class EverySheet final : public CEnemyBASE {
public:
    // Kind 60 with active set, so the enemy draw loop hands this body to Draw wherever it stands.
    EverySheet() : CEnemyBASE(40, 40) {
        kind = 60;
        active = 1;
    }
    // Queues one 4 x 4 quad for each sheet index from 0 up to kStageSheetCount, so every sheet
    // appears in the log at least once.
    void Draw() override {
        for (int i = 0; i < kStageSheetCount; ++i)
            StageCanvas::Current().DrawRect(static_cast<StageSheet>(i), {0, 0, 4, 4}, {0, 0, 4, 4});
    }
};

// Runs of quads on the same sheet collapse to one entry, so order records the sequence in which
// sheets render. Every quad must use blending 1 except those on "jin", which use 2.
TEST_F(SceneDraw, SheetsRenderInLayerOrderWithTheCircleAdditive) {
    Stage().Cell(Layer::Object, 10, 2, 60).Write("data/bossmap/vek.bin");
    SceneStepper stage("data/bossmap/vek.bin");
    GameWorld::Add(std::make_unique<EverySheet>());
    stage.Step();
    std::vector<std::string> order;
    for (const kit::LoggedQuad& quad : stage.Draws()) {
        const std::string entry = SheetEntry(quad);
        if (order.empty() || order.back() != entry) order.push_back(entry);
        EXPECT_EQ(quad.blending, entry == "jin" ? 2 : 1) << entry;
    }
    const std::vector<std::string> expected = {
        "BG",     "MapChip_L", "MapChip_S", "kedama", "yousei",      "istrel",   "istreleffect", "jin",
        "black",  "sorvin",    "nelet",     "window2", "StageEffect", "Msubmenu", "tassik"};
    EXPECT_EQ(order, expected);
}

// Every golden test shares one full-size asset set and one stage with time limit 120, par 60 and a
// title text. CompareFrameWithGolden returns an empty string when the frame matches.
class SceneGolden : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        StageAssets::WriteFullSize();
        Stage().TimeLimit(120).Par(60).Text("Golden Stage").Write("data/mainmap/g.bin");
    }
};

TEST_F(SceneGolden, Intro) {
    SceneStepper stage("data/mainmap/g.bin");
    stage.MoveTo(320, 240).Step(20);
    EXPECT_EQ(kit::test::CompareFrameWithGolden("scene-intro"), "");
}

TEST_F(SceneGolden, Play) {
    SceneStepper stage("data/mainmap/g.bin");
    stage.MoveTo(320, 240).SkipIntro();
    stage.MoveTo(330, 250).Step().MoveTo(340, 260).Step();
    EXPECT_EQ(kit::test::CompareFrameWithGolden("scene-play"), "");
}

TEST_F(SceneGolden, PauseMenu) {
    SceneStepper stage("data/mainmap/g.bin");
    stage.MoveTo(320, 240).SkipIntro().Key(kEsc).Step().MoveTo(180, 180).Step();
    EXPECT_EQ(kit::test::CompareFrameWithGolden("scene-pause"), "");
}

// Counter 390 is past the last result threshold and the darkening cap, so the whole result screen
// is in the frame.
TEST_F(SceneGolden, Result) {
    SceneStepper stage("data/mainmap/g.bin");
    stage.MoveTo(320, 240).SkipIntro();
    CPlayer& player = stage.Player();
    player.goal = 1;
    player.counter = 390;
    player.timeLeft = 75;
    stage.Scene().score = 115;
    stage.Step();
    EXPECT_EQ(kit::test::CompareFrameWithGolden("scene-result"), "");
}

}  // namespace
}  // namespace scenetest
