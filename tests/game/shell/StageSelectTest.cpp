// The stage select: panels, the boss panel and its threshold, free-mode worlds, lesson pages,
// the way into a stage and a boss map, the leave dialog, the drawing of marks and texts, and
// the captions.

#include <gtest/gtest.h>

#include <cstring>

#include "kit/KeyCodes.h"
#include "kit/sound/KitSound.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageSelect.h"
#include "source/task/StageSelectGlobals.h"
#include "tests/game/shell/ShellStepper.h"

namespace shelltest {
namespace {

// The boss panel sits between panels 3 and 4 in the middle row, at the same x as the centre column
// of the top and bottom rows.
constexpr int kBossX = 182, kBossY = 328;
// The centre of stage panel k.
constexpr int kPanelX[8] = {72, 182, 292, 72, 292, 72, 182, 292};
// Panels 0 to 2 form the top row, 3 and 4 flank the boss panel, and 5 to 7 form the bottom row.
constexpr int kPanelY[8] = {238, 238, 238, 328, 328, 418, 418, 418};

// Dereferences Current without a check, so it is only called while a stage select scene exists.
CTaskStageSelect& Select() { return *CTaskStageSelect::Current; }

// StagePath is a fixed array that may lack a terminator, so strnlen limits the read to the array's
// size.
std::string Path() { return std::string(StagePath, strnlen(StagePath, sizeof StagePath)); }

void WriteWorldMaps(int worlds) {
    for (int w = 1; w <= worlds; ++w)
        for (int s = 1; s <= 8; ++s) {
            // For example, w 2 and s 5 give data/mainmap/2-5.bin, holding 3 stars and the text
            // "Stage 2-5\r\nInfo of 2-5".
            const std::string name = std::to_string(w) + "-" + std::to_string(s);
            WriteMap("data/mainmap/" + name + ".bin", 3, "Stage " + name + "\r\nInfo of " + name);
        }
}

void WriteBossMaps() {
    // Writes every boss map with no stars at the path its BossMapTable entry names.
    for (const BossMap& boss : BossMapTable) WriteMap(boss.path, 0, "World X Boss\r\nA boss");
}

// Lets the fade-in end so that a click's fade starts from 0.
ShellStepper Started() {
    ShellStepper select = ShellStepper::StageSelect();
    // The pointer is parked off every panel while the 27 frames run, so no hover starts during the
    // fade-in.
    select.MoveTo(500, 450).Step(27);
    EXPECT_EQ(Select().fadeIn, 0);
    return select;
}

using StageSelectScene = ShellTest;

TEST_F(StageSelectScene, BossPanelOpensAtTheWorldsThreshold) {
    WriteWorldMaps(1);
    WriteBossMaps();
    // Seven stages at 2 stars give 14, and stage 8 gets total - 14: 1 star makes 15, 0 stars makes
    // 14, one on each side of the threshold.
    for (const std::int32_t total : {15, 14}) {
        SCOPED_TRACE(total);
        SetStagePath("");
        StarCountTable = {};
        for (int s = 0; s < 7; ++s) StarCountTable[std::size_t(s)] = 2;
        StarCountTable[7] = total - 14;
        ShellStepper select = Started();
        EXPECT_EQ(WorldStarTotal, total);
        select.MoveTo(kBossX, kBossY).Step();
        EXPECT_EQ(Select().hover, total >= 15 ? CTaskStageSelect::BossPanel : 0);
        EXPECT_EQ(select.Drew("stageselect_1", 102, 560), total >= 15);  // the hovered boss panel
        select.Click(kBossX, kBossY).Step();
        if (total >= 15) {
            EXPECT_EQ(Select().state, CTaskStageSelect::ToStage);
            EXPECT_EQ(Path(), "data/bossmap/pellun.bin");
            EXPECT_EQ(CurrentRecordIndex, BossRecordIndex);
        } else {
            EXPECT_EQ(Select().state, CTaskStageSelect::Choosing);
            EXPECT_EQ(Path(), "");
            // With the threshold unmet, the boss panel's quad at source x 0 is not drawn at all.
            EXPECT_FALSE(select.Drew("stageselect_1", 0, 560));
        }
    }
}

// The star total of a story visit stays behind in WorldStarTotal; it opens no boss in lesson
// mode, where the panel has no boss at all.
TEST_F(StageSelectScene, AStoryVisitsStarTotalOpensNoBossInLessonMode) {
    WriteWorldMaps(1);
    WriteBossMaps();
    WriteMap("editmap/lesson01.bin", 0, "Lesson 1");
    StarCountTable.fill(3);
    {
        // The block destroys the story stepper before the lesson stepper is made, because both
        // drive the same global daemon, font and kit.
        ShellStepper story = Started();
        // Eight stages at 3 stars each give 24.
        EXPECT_EQ(WorldStarTotal, 24);
    }
    LessonMode = 1;
    ShellStepper select = Started();
    EXPECT_EQ(WorldStarTotal, 24);
    select.Click(kBossX, kBossY).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::Choosing);
    EXPECT_EQ(Path(), "");
}

TEST_F(StageSelectScene, StoryModeShowsTheSlotsWorldItsStarTotalAndThreshold) {
    WriteWorldMaps(8);
    // With these slot flags the scene picks world index 7, whose stars are at table indices 56 to
    // 63 (7 × 8 to 7 × 8 + 7). Eight at 2 make 16, and index 60 raised to 4 makes 18.
    SlotFlags = {1, 8};
    for (int s = 56; s < 64; ++s) StarCountTable[std::size_t(s)] = 2;  // 16
    StarCountTable[60] = 4;                                             // 18
    ShellStepper select = Started();
    EXPECT_EQ(CurrentWorld, 7);
    EXPECT_EQ(WorldStarTotal, 18);
    // 18 as "1" at 410 and "8" at 430, the threshold 25 at 460 and 480.
    std::vector<std::pair<float, float>> digits;
    for (const auto& quad : select.Draws("stageselect_8"))
        if (quad.src.y == 672) digits.emplace_back(quad.dst.x, quad.src.x / 25);
    const std::vector<std::pair<float, float>> expected{{410, 1}, {430, 8}, {460, 2}, {480, 5}};
    EXPECT_EQ(digits, expected);
    // Every stage is cleared: eight marks, and the labels "8-k".
    int marks = 0, worldGlyphs = 0;
    for (const auto& quad : select.Draws("stageselect_8")) {
        marks += quad.src.x == 0 && quad.src.y == 480;
        // 17 × 7 = 119 is the column of world index 7's label glyph, 15 pixels wide.
        worldGlyphs += quad.src.x == 17 * 7 && quad.src.y == 642 && quad.src.w == 15;
    }
    EXPECT_EQ(marks, 8);
    EXPECT_EQ(worldGlyphs, 8);
}

TEST_F(StageSelectScene, HoveringAStageReadsItsTextAndStarsAndShowsTheHighlightUnlessCleared) {
    WriteWorldMaps(1);
    // Only stage 2 counts as cleared, so stage 1 shows the highlight at source (100, 480).
    StarCountTable[1] = 2;
    ShellStepper select = Started();
    select.MoveTo(kPanelX[0], kPanelY[0]).Step();
    EXPECT_TRUE(select.Drew("stageselect_1", 100, 480));
    EXPECT_TRUE(Select().infoValid);
    EXPECT_EQ(Select().hoveredText, "Stage 1-1\r\nInfo of 1-1");
    // Three comes from the map's star cells, not from the stage's stored count.
    EXPECT_EQ(Select().hoveredStars, 3);
    // Hovering alone already sets StagePath to the hovered map.
    EXPECT_EQ(Path(), "data/mainmap/1-1.bin");
    EXPECT_TRUE(KitSound::IsPlaying(Select().hoverSounds[0], 0));

    select.MoveTo(kPanelX[1], kPanelY[1]).Step();  // cleared: its mark, no highlight
    EXPECT_FALSE(select.Drew("stageselect_1", 100, 480));
    EXPECT_TRUE(select.Drew("stageselect_1", 0, 480));
    EXPECT_EQ(Select().hoveredText, "Stage 1-2\r\nInfo of 1-2");

    // Moving the pointer onto no panel clears both the hover and the text read for it.
    select.MoveTo(500, 50).Step();
    EXPECT_EQ(Select().hover, 0);
    EXPECT_TRUE(Select().hoveredText.empty());
}

TEST_F(StageSelectScene, AClickedStageFadesOutAndGoesStraightToTheStage) {
    FakeStories stories;
    WriteWorldMaps(1);
    ShellStepper select = Started();
    // Panel 4 is stage 1-5, so the record index is 4.
    select.Click(kPanelX[4], kPanelY[4]).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::ToStage);
    EXPECT_EQ(Path(), "data/mainmap/1-5.bin");
    EXPECT_EQ(CurrentRecordIndex, 4);
    select.Step(25);
    ASSERT_EQ(select.Draws("black").size(), 1u);
    EXPECT_EQ(select.Draws("black")[0].colour, 0xFAFFFFFFu);  // alpha 250
    select.Step(5);
    EXPECT_TRUE(select.Ended());
    // An ordinary stage starts no story.
    EXPECT_TRUE(stories.started.empty());
    EXPECT_EQ(NextScene, SceneMain);
}

TEST_F(StageSelectScene, ABossClickPlaysTheIntroductionWithoutMusicThenTheBossMap) {
    FakeStories stories;
    WriteWorldMaps(3);
    WriteBossMaps();
    // Free mode with MaxProgress 3 opens worlds 0 to 2, and world 2 uses the third boss map and
    // the W3 script.
    StoryMode = 0;  // free mode: boss panels open without stars
    MaxProgress = 3;
    CurrentWorld = 2;
    ShellStepper select = Started();
    EXPECT_TRUE(KitSound::IsPlaying(Select().music, 0));
    // 27 frames pass after the click before the boss path is checked.
    select.Click(kBossX, kBossY).Step(27);
    EXPECT_EQ(Path(), "data/bossmap/yarr.bin");
    // One more frame starts the introduction and stops the music.
    select.Step();
    EXPECT_EQ(stories.started, std::vector<std::string>{"W3BOSS.as"});
    EXPECT_FALSE(KitSound::IsPlaying(Select().music, 0));
    EXPECT_EQ(Select().state, CTaskStageSelect::BossIntro);
    select.Step(10);
    EXPECT_TRUE(select.Draws().empty());  // nothing drawn while the introduction runs
    // Clearing running makes the starter's second lambda report the story finished. The scene then
    // ends 4 frames later.
    stories.running = false;
    select.Step(4);
    EXPECT_TRUE(select.Ended());
    EXPECT_EQ(NextScene, SceneMain);
    EXPECT_EQ(CurrentRecordIndex, BossRecordIndex);
}

TEST_F(StageSelectScene, FreeModePagesOnlyTheOpenedWorlds) {
    WriteWorldMaps(8);
    StoryMode = 0;
    MaxProgress = 3;
    ShellStepper select = Started();
    // Each page turn clicks an arrow and then waits 13 frames.
    auto next = [&] { select.Click(340, 170).Step(13); };
    auto previous = [&] { select.Click(30, 170).Step(13); };
    // Going back from world 0 stays at 0, and going forward past world 2 stays at 2; MaxProgress 3
    // stops it there.
    previous();
    EXPECT_EQ(CurrentWorld, 0);
    next();
    EXPECT_EQ(CurrentWorld, 1);
    EXPECT_TRUE(select.Drew("stageselect_2", 0, 0));
    next();
    EXPECT_EQ(CurrentWorld, 2);
    next();
    EXPECT_EQ(CurrentWorld, 2);
    EXPECT_EQ(select.Captions().back(), "Sorvin and Nelet V1.11b Stage Select - W3 - Ombrisk");
    previous();
    EXPECT_EQ(CurrentWorld, 1);
    // Panels show world 2's maps, whose names the free mode writes on them.
    EXPECT_STREQ(PanelNames[0], "Stage 2-1\r");
    // Free mode shows both arrows and the mode button.
    select.MoveTo(500, 450).Step();
    EXPECT_TRUE(select.Drew("StSl_Parts", 0, 0));
    EXPECT_TRUE(select.Drew("StSl_Parts", 56, 0));
    EXPECT_TRUE(select.Drew("StSl_Parts", 249, 0));
}

TEST_F(StageSelectScene, LessonModeWith20MapsHasThreePagesWithInertEmptyPanels) {
    // The files are written from 20 down to 1, so their order on the panels comes from sorting and
    // not from the order they were made in.
    for (int i = 20; i >= 1; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "editmap/lesson%02d.bin", i);
        WriteMap(name, 0, "Lesson " + std::to_string(i));
    }
    LessonMode = 1;
    CurrentRecordIndex = 17;
    ShellStepper select = Started();
    // 20 lessons at 8 per page make three pages, and the last page's index is 2.
    EXPECT_EQ(Select().lastPage, 2);
    EXPECT_TRUE(select.Drew("stageselect", 640, 115));  // the page header
    // Three clicks on the header, 3 frames apart so that each click is fresh, leave CurrentWorld
    // at 2.
    select.Click(320, 120).Step(3).Click(320, 120).Step(3).Click(320, 120).Step(3);
    EXPECT_EQ(CurrentWorld, 2);
    // Page 3 of 3: large digits 3 at x 190 and 3 at x 274.
    int pageDigits = 0;
    for (const auto& quad : select.Draws("stageselect"))
        pageDigits += quad.src.y == 672 && quad.src.x == 75 && (quad.dst.x == 190 || quad.dst.x == 274);
    EXPECT_EQ(pageDigits, 2);
    // Page 3 holds lessons 17 to 20 in panels 0 to 3, so panel 3 is lesson 20 and panel 4 is
    // empty.
    EXPECT_STREQ(PanelNames[3], "Lesson 20");
    EXPECT_STREQ(PanelNames[4], "");

    select.Click(kPanelX[4], kPanelY[4]).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::Choosing);
    // Two frames pass before the next click, so the button is up through a whole frame and the
    // click is fresh.
    select.Step(2).Click(kPanelX[3], kPanelY[3]).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::ToStage);
    EXPECT_EQ(Path(), "editmap/lesson20.bin");
    EXPECT_EQ(CurrentRecordIndex, 17);  // lesson mode leaves it alone
    EXPECT_FALSE(select.Drew("stageselect", 0, 560));  // never a boss panel
}

TEST_F(StageSelectScene, ModeButtonSwitchesLessonAndFreeModeOnceABossIsBeaten) {
    LessonMode = 1;
    {
        ShellStepper select = Started();
        // With MaxProgress 0 no boss has been beaten, so clicking where the mode button would be
        // does nothing for 15 frames.
        select.Click(450, 150).Step(15);
        EXPECT_FALSE(select.Ended());  // no boss beaten yet: no mode button
    }
    MaxProgress = 1;
    ShellStepper select = Started();
    EXPECT_TRUE(select.Drew("StSl_Parts", 249, 0));
    select.Click(450, 150).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::ToFreeMode);
    select.Step(13);
    EXPECT_TRUE(select.Ended());
    EXPECT_EQ(NextScene, SceneStageSelect);
    EXPECT_EQ(LessonMode, 0);
    EXPECT_EQ(StoryMode, 0);
}

// Opaque white and opaque black, with alpha in the top byte.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// The hovered stage's text, line by line in black and then 2 pixels up and left in white, and
// in story mode the star line with the slot's count against the map's stars plus the clear's.
TEST_F(StageSelectScene, TheHoveredStageShowsItsTextWithAShadowAndItsStarLine) {
    WriteMap("data/mainmap/1-1.bin", 3, "Stage one\nHas a key\nAnd a door");
    // The star line reads "2/4": the slot's 2 over the map's 3 stars plus 1 for the clear.
    StarCountTable[0] = 2;
    ShellStepper select = Started();
    select.MoveTo(kPanelX[0], kPanelY[0]).Step();
    // Each line is drawn in black at x 365 and y 332 + 20 × line, then again in white 2 pixels up
    // and left. The star line sits at y 410.
    const std::vector<kit::LoggedText> expected = {
        {"font.lfd", 365, 410, kWhite, "\x81\x99\x82\x66\x82\x85\x82\x94\x81\x46"},  // "☆Ｇｅｔ："
        {"font.lfd", 445, 410, kWhite, "\x82\x51\x81\x5E\x82\x53"},                    // "２／４"
        {"12px", 365, 332, kBlack, "Stage one"},
        {"12px", 363, 330, kWhite, "Stage one"},
        {"12px", 365, 352, kBlack, "Has a key"},
        {"12px", 363, 350, kWhite, "Has a key"},
        {"12px", 365, 372, kBlack, "And a door"},
        {"12px", 363, 370, kWhite, "And a door"},
    };
    EXPECT_EQ(select.Texts(), expected);

    select.MoveTo(500, 50).Step();
    EXPECT_TRUE(select.Texts().empty());
}

// In lesson and free mode each panel with a map shows its name, 12 bytes to a line; story mode
// shows none, and only story mode writes a hovered stage's star line.
TEST_F(StageSelectScene, PanelNamesShowOnlyInLessonAndFreeMode) {
    // The name "Twenty byte name abc" splits after 12 bytes into "Twenty byte " and "name abc",
    // and the second line is drawn 15 pixels lower.
    WriteMap("editmap/a.bin", 0, "Twenty byte name abc\nInfo A");
    WriteMap("editmap/b.bin", 0, "Short\nInfo B");
    WriteMap("data/mainmap/1-1.bin", 0, "Main one\nInfo");
    WriteMap("data/mainmap/1-2.bin", 0, "Main two is long\nInfo");
    const struct {
        const char* mode;
        std::uint8_t lesson, story;
        std::vector<kit::LoggedText> texts;
    } cases[] = {
        {"story", 0, 1, {}},
        {"lesson",
         1,
         1,
         {{"12px", 27, 208, kWhite, "Twenty byte "}, {"12px", 27, 223, kWhite, "name abc"}, {"12px", 137, 208, kWhite, "Short"}}},
        {"free",
         0,
         0,
         {{"12px", 27, 208, kWhite, "Main one"}, {"12px", 137, 208, kWhite, "Main two is "}, {"12px", 137, 223, kWhite, "long"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        LessonMode = c.lesson;
        StoryMode = c.story;
        // MaxProgress 1 makes free mode available for the free case.
        MaxProgress = 1;
        CurrentWorld = 0;
        ShellStepper select = Started();
        // Panel columns sit at x 27 and x 137, 110 pixels apart, the same spacing as the panel
        // centres at 72 and 182.
        EXPECT_EQ(select.Texts(), c.texts);
        // Hovering a stage writes its star line in story mode only.
        select.MoveTo(kPanelX[0], kPanelY[0]).Step();
        bool starLine = false;
        for (const kit::LoggedText& text : select.Texts()) starLine = starLine || text.font == "font.lfd";
        EXPECT_EQ(starLine, std::string(c.mode) == "story");
    }
}

// Hovering stages plays the first of the three hover sounds that is not playing; the dialog's
// buttons play the decide sound as the pointer comes onto each.
TEST_F(StageSelectScene, HoverSoundsUseThreeCopiesAndTheDialogButtonsSoundOnEntry) {
    WriteWorldMaps(1);
    ShellStepper select = Started();
    const auto playing = [](int handle) { return KitSound::IsPlaying(handle, 0); };
    // Each panel entered plays the first copy of the hover sound that is not already playing, so
    // panels 0 to 2 use copies 0 to 2.
    for (int panel = 0; panel < 3; ++panel) select.MoveTo(kPanelX[panel], kPanelY[panel]).Step();
    EXPECT_TRUE(playing(Select().hoverSounds[0]));
    EXPECT_TRUE(playing(Select().hoverSounds[1]));
    EXPECT_TRUE(playing(Select().hoverSounds[2])) << "the third copy";
    select.MoveTo(kPanelX[3], kPanelY[3]).Step();  // all three play: the third runs on
    EXPECT_TRUE(playing(Select().hoverSounds[2]));

    // Forty frames with the pointer on no panel let every hover copy end.
    select.MoveTo(500, 450).Step(40);
    EXPECT_FALSE(playing(Select().hoverSounds[0]));
    // Two frames let the Escape press be released and seen before the state is checked.
    select.Key(DIK_ESCAPE).Step(2);
    ASSERT_EQ(Select().state, CTaskStageSelect::LeaveDialog);
    EXPECT_FALSE(playing(Select().decideSound));
    select.MoveTo(230, 240).Step();  // confirm
    EXPECT_TRUE(playing(Select().decideSound));
    select.Step(40);
    EXPECT_FALSE(playing(Select().decideSound)) << "no second sound while it stays";
    select.MoveTo(400, 240).Step();  // cancel
    EXPECT_TRUE(playing(Select().decideSound));
    // Forty frames let the decide sound end, and the move that follows lands on neither button, so
    // no sound starts.
    select.MoveTo(320, 100).Step(40).MoveTo(320, 110).Step();  // off the buttons
    EXPECT_FALSE(playing(Select().decideSound));
}

// The mode button leads from lesson to free mode and from free to lesson mode, on world 1.
TEST_F(StageSelectScene, TheModeButtonSwitchesBothWays) {
    WriteWorldMaps(2);
    const struct {
        const char* from;
        std::uint8_t lesson, story;
        std::uint8_t lessonAfter, storyAfter;
    } cases[] = {{"lesson", 1, 1, 0, 0}, {"free", 0, 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        LessonMode = c.lesson;
        StoryMode = c.story;
        MaxProgress = 2;
        CurrentWorld = 1;
        // Both directions put CurrentWorld and CurrentRecordIndex back to 0, whatever they were
        // before, here 1 and 9.
        CurrentRecordIndex = 9;
        ShellStepper select = Started();
        select.Click(450, 150).Step();
        EXPECT_EQ(Select().state, c.lesson ? CTaskStageSelect::ToFreeMode : CTaskStageSelect::ToLessonMode);
        select.Step(13);
        EXPECT_TRUE(select.Ended());
        EXPECT_EQ(NextScene, SceneStageSelect);
        EXPECT_EQ(LessonMode, c.lessonAfter);
        EXPECT_EQ(StoryMode, c.storyAfter);
        EXPECT_EQ(CurrentWorld, 0);
        EXPECT_EQ(CurrentRecordIndex, 0);
    }
}

TEST_F(StageSelectScene, LeaveDialogToggledByEscAndRightClickLeadsToTheTitle) {
    WriteWorldMaps(1);
    ShellStepper select = Started();
    // Each of the two toggles the dialog, so doing both in one frame leaves it closed.
    select.Key(DIK_ESCAPE).RightClick().Step();  // both in one frame cancel out
    EXPECT_EQ(Select().state, CTaskStageSelect::Choosing);
    select.Step(2).Key(DIK_ESCAPE).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::LeaveDialog);
    EXPECT_TRUE(select.Drew("submenu", 0, 0));
    ASSERT_EQ(select.Draws("black").size(), 1u);  // the dimming; the fade quad is not shown
    // The dimming quad's alpha is 0x32, which is 50.
    EXPECT_EQ(select.Draws("black")[0].colour, 0x32FFFFFFu);

    select.Click(kPanelX[0], kPanelY[0]).Step(3);  // panels do not answer behind the dialog
    EXPECT_EQ(Select().state, CTaskStageSelect::LeaveDialog);
    select.Click(400, 240).Step(3);  // cancel
    EXPECT_EQ(Select().state, CTaskStageSelect::Choosing);

    CurrentWorld = 0;
    LessonMode = 0;
    // A right click also opens the dialog, and (230, 240) is the confirm button.
    select.RightClick().Step(3).Click(230, 240).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::ToTitle);
    select.Step(27);
    EXPECT_TRUE(select.Ended());
    EXPECT_EQ(NextScene, SceneTitle);
    // Leaving for the title puts StoryMode back to 1 and the record index back to 0.
    EXPECT_EQ(StoryMode, 1);
    EXPECT_EQ(CurrentRecordIndex, 0);
}

TEST_F(StageSelectScene, AMapWhoseNameDoesNotFitStagePathIsNeitherShownNorEntered) {
    const std::string longName(120, 'x');
    // The prefix, the 120 'x' characters and ".bin" make a path of 137 bytes.
    WriteMap("data/mainmap/" + longName + ".bin", 1, "Too long");
    StoryMode = 0;
    ShellStepper select = Started();
    // StagePath is set after the scene starts, so the failed click can be seen to leave it
    // unchanged.
    SetStagePath("data/mainmap/other.bin");
    select.Click(kPanelX[0], kPanelY[0]).Step();
    EXPECT_EQ(Select().state, CTaskStageSelect::Choosing);
    EXPECT_FALSE(Select().infoValid);
    EXPECT_EQ(Path(), "data/mainmap/other.bin");
}

TEST_F(StageSelectScene, CaptionsByModeAndWorld) {
    const struct {
        std::uint8_t lesson;
        std::int32_t world;
        const char* caption;
    } cases[] = {
        {1, 3, "Sorvin and Nelet V1.11b -Stage Select - Lesson Mode-"},
        {0, 0, "Sorvin and Nelet V1.11b Stage Select - W1 - Quellwood"},
        {0, 1, "Sorvin and Nelet V1.11b Stage Select - W2 - In Front of the Ravelholm"},
        {0, 2, "Sorvin and Nelet V1.11b Stage Select - W3 - Ombrisk"},
        {0, 3, "Sorvin and Nelet V1.11b Stage Select - W4 - Tessmire"},
        {0, 4, "Sorvin and Nelet V1.11b Stage Select - W5 - Wendmoor"},
        {0, 5, "Sorvin and Nelet V1.11b Stage Select - W6 - Lorvane"},
        {0, 6, "Sorvin and Nelet V1.11b Stage Select - W7 - Varnhold Shrine"},
        {0, 7, "Sorvin and Nelet V1.11b Stage Select - W8 - The Final Battle"},
        {0, 8, "Sorvin and Nelet V1.11b -Stage Select-"},
        {0, -1, "Sorvin and Nelet V1.11b -Stage Select-"},
    };
    // One stepper serves every case, since SetCaption is called directly and Captions().back()
    // reads the latest caption each time.
    ShellStepper select = ShellStepper::StageSelect();
    for (const auto& c : cases) {
        LessonMode = c.lesson;
        CurrentWorld = c.world;
        CTaskStageSelect::SetCaption();
        EXPECT_EQ(select.Captions().back(), c.caption);
    }
}

TEST(StageSelectTexts, StarRatios) {
    const struct {
        std::int32_t stored, stars;
        // The cases include a stored count of 6 with 2 stars and a stored count of -1, and both
        // show zero over the total.
        const char* ratio;
    } cases[] = {
        {2, 1, "\x82\x51\x81\x5E\x82\x51"},  // ２／２
        {0, 3, "\x82\x4F\x81\x5E\x82\x53"},  // ０／４
        {1, 2, "\x82\x50\x81\x5E\x82\x52"},  // １／３
        {4, 0, "\x82\x53\x81\x5E\x82\x54"},  // ４／５
        {5, 4, "\x82\x54\x81\x5E\x82\x54"},  // ５／５
        {3, 9, "\x82\x52\x81\x5E\x82\x52"},  // ３／３
        {6, 2, "\x82\x4F\x81\x5E\x82\x52"},  // ０／３
        {-1, 2, "\x82\x4F\x81\x5E\x82\x52"},
    };
    for (const auto& c : cases) EXPECT_STREQ(StarRatioText(c.stored, c.stars), c.ratio) << c.stored << "/" << c.stars;
}

TEST(StageSelectTexts, InfoTextShowsAtMostFourLines) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(InfoTextLines("one"), Lines{"one"});
    // Only the first four lines are kept, and each line keeps its '\r'.
    EXPECT_EQ(InfoTextLines("1\r\n2\r\n3\r\n4\r\n5"), (Lines{"1\r", "2\r", "3\r", "4\r"}));
    EXPECT_EQ(InfoTextLines("1\n"), (Lines{"1", ""}));  // the second line always follows a feed
    EXPECT_EQ(InfoTextLines("1\n2\n"), (Lines{"1", "2"}));
    // An empty text still gives one empty line.
    EXPECT_EQ(InfoTextLines(""), Lines{""});
}

TEST(StageSelectTexts, PanelNamesSplitOverTwoLinesOfTwelveBytes) {
    using Lines = std::array<std::string_view, 2>;
    // Lines break after 12 bytes, and anything past the second line's share is simply left there.
    EXPECT_EQ(PanelNameLines("ABCDEFGHIJKLMNOPQRST"), (Lines{"ABCDEFGHIJKL", "MNOPQRST"}));
    EXPECT_EQ(PanelNameLines("short"), (Lines{"short", ""}));
    // A two-byte character on bytes 12 and 13 moves whole to the second line.
    EXPECT_EQ(PanelNameLines("ABCDEFGHIJK\x82\xA0xyz"), (Lines{"ABCDEFGHIJK", "\x82\xA0xyz"}));
}

}  // namespace
}  // namespace shelltest
