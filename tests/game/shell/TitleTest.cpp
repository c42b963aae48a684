// The title: the opening and its skip, the menu's hit boxes, sounds and curtains, and the
// slot screen with its modes, new and continued slots and emptying a slot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/KeyCodes.h"
#include "kit/sound/KitSound.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageSelect.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/Title.h"
#include "tests/game/shell/ShellStepper.h"

namespace shelltest {
namespace {

// Key code handed to ShellStepper::Key as the keyboard way of skipping the opening, next to the
// click that does the same.
constexpr int kEnter = 28;

// Creates the savedata folder first, so a test can lay out slot files before the title reads them;
// the ofstream is a temporary, so the file is closed and flushed by the end of the statement.
void WriteSave(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories("savedata");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file as bytes; a missing or unopenable file gives an empty vector, which then
// fails the comparison against the expected encoding.
std::vector<std::uint8_t> ReadSave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool Playing(int handle) { return KitSound::IsPlaying(handle, 0); }

// Dereferences the running title task, so it is only called while a title ShellStepper is alive.
CTaskTitle& Title() { return *CTaskTitle::Current; }

// The title with its opening skipped and the menu shown after its fade-in.
ShellStepper AtMenu() {
    // A click at (600, 20) during the opening skips it, and the 30 steps let the menu's fade-in
    // run out, which the two checks confirm.
    ShellStepper title = ShellStepper::Title();
    title.Click(600, 20).Step(30);
    EXPECT_GE(Title().openingFrame, CTaskTitle::kOpeningEnd);
    EXPECT_EQ(Title().fadeFlag, 0);
    return title;
}

// The slot screen, taking input.
ShellStepper AtSlotScreen() {
    ShellStepper title = AtMenu();
    // (80, 150) lies inside the start item's hit box, which runs from (3, 106) to (163, 215) in
    // the hit-box test; 12 steps bring the slot screen up.
    title.Click(80, 150).Step(12);
    EXPECT_EQ(Title().state, CTaskTitle::SlotScreen);
    return title;
}

using TitleScene = ShellTest;

TEST_F(TitleScene, OpeningIsSkippedByAClickOrEnterAndEscReplaysIt) {
    // The body runs twice, once skipping with a click and once with Enter, so both ways must reach
    // the same menu.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Enter" : "click");
        ShellStepper title = ShellStepper::Title();
        title.MoveTo(600, 20).Step(50);
        ASSERT_EQ(title.Draws("tembrisk").size(), 1u);
        EXPECT_EQ(title.Draws("tembrisk")[0].colour, 0x62FFFFFFu);  // alpha 2 t at t 49
        EXPECT_TRUE(title.Draws("tassik").empty());                 // the opening draws no cursor
        if (byKey) title.Key(kEnter);
        else title.Click(600, 20);
        // Two steps after the skip: the opening's picture is gone and the menu's background and
        // cursor are drawn.
        title.Step();
        title.Step();
        EXPECT_TRUE(title.Draws("tembrisk").empty());
        EXPECT_TRUE(title.Drew("Title", 384, 544));  // the menu's background
        EXPECT_EQ(title.Draws("tassik").size(), 1u);

        // Escape, 30 frames into the menu, sends the opening back to frame 0, and it draws again
        // on the next step.
        title.Step(30).Key(DIK_ESCAPE).Step();
        EXPECT_EQ(Title().openingFrame, 0);
        title.Step();
        EXPECT_EQ(title.Draws("tembrisk").size(), 1u);
    }
}

TEST_F(TitleScene, OpeningSlidesTheMenuIntoPlaceAndThenFadesItIn) {
    ShellStepper title = ShellStepper::Title();
    title.MoveTo(600, 20).Step(458);  // t 457, the slide's last frame: two pixels short of rest
    const auto quads = title.Draws("Title");
    // Eight menu quads, with quit at index 3 and start at index 7.
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[3].dst.x, 71.0f);  // quit
    EXPECT_EQ(quads[7].dst.x, 1.0f);   // start
    EXPECT_EQ(quads[7].src.y, 414.0f);
    // The frame after the slide starts the fade-in with a fully opaque black overlay, and 26 more
    // steps clear it.
    title.Step();
    ASSERT_EQ(title.Draws("black").size(), 1u);
    EXPECT_EQ(title.Draws("black")[0].colour, 0xFFFFFFFFu);  // the fade-in's first frame
    title.Step(26);
    EXPECT_TRUE(title.Draws("black").empty());
}

// Points on the boxes' edges: (163, 215) is still start and (189, 480) still quit, while (190,
// 480) and (2, 150) fall just outside; (22, 236) goes to lesson but (21, 236), one pixel left,
// only to records, so where boxes overlap the earlier item wins.
TEST_F(TitleScene, MenuItemsByHitBoxTheFirstInTableOrderWinning) {
    const struct {
        int x, y, item;
    } cases[] = {
        {3, 106, CTaskTitle::StartItem},     {163, 215, CTaskTitle::StartItem},   {100, 200, CTaskTitle::StartItem},
        {195, 281, CTaskTitle::LessonItem},  {22, 236, CTaskTitle::LessonItem},   {21, 300, CTaskTitle::RecordsItem},
        {21, 236, CTaskTitle::RecordsItem},  {100, 400, CTaskTitle::FourthItem},  {189, 480, CTaskTitle::QuitItem},    {190, 480, -1},
        {2, 150, -1},                        {300, 300, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CTaskTitle::MenuItemAt(c.x, c.y), c.item) << c.x << ", " << c.y;
}

// Start, lesson and records each move to their own state and play the decision sound; the fourth
// item leaves the state at Menu, and quit moves to Quitting, both without the sound.
TEST_F(TitleScene, MenuClicksChooseTheirWayOutAndAllButQuitSoundTheDecision) {
    const struct {
        int x, y;
        int state;
        bool decide;
    } cases[] = {
        {100, 200, CTaskTitle::SlotScreen, true},
        {150, 260, CTaskTitle::ToLesson, true},
        {150, 330, CTaskTitle::ToRecords, true},
        {100, 400, CTaskTitle::Menu, false},
        {120, 450, CTaskTitle::Quitting, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        ShellStepper title = AtMenu();
        // One step after the click is enough for both the state change and the sound to start.
        title.Click(c.x, c.y).Step();
        EXPECT_EQ(Title().state, c.state);
        EXPECT_EQ(Playing(Title().decideSound), c.decide);
    }
}

TEST_F(TitleScene, HoverSoundsOnceOnEntryAndThePulseSwingsBetween4And21) {
    ShellStepper title = AtMenu();
    // Entering the start item plays the first hover handle; staying 30 more frames starts no
    // second one.
    title.MoveTo(80, 150).Step();
    EXPECT_TRUE(Playing(Title().hoverSounds[0]));
    title.Step(30);
    EXPECT_FALSE(Playing(Title().hoverSounds[1]));  // no second sound while it stays

    // A fresh pulse reaches 21 after 21 steps and then keeps swinging, its lowest and highest
    // values over 100 steps being 4 and 21.
    CTaskTitle::HoverPulse pulse;
    int low = 100, high = 0;
    for (int i = 0; i < 21; ++i) pulse.Step();
    EXPECT_EQ(pulse.value, 21);
    for (int i = 0; i < 100; ++i) {
        pulse.Step();
        low = std::min(low, pulse.value);
        high = std::max(high, pulse.value);
    }
    EXPECT_EQ(low, 4);
    EXPECT_EQ(high, 21);

    // A hovered item grows from its place: (x, y - p / 2, w + 2 p, h + 2 p).
    title.Step();
    const int p = Title().pulses[CTaskTitle::StartItem].value;
    ASSERT_GT(p, 0);
    // Integer division, so for example p 5 gives rise 2 and a quad at (3, 104) of 170 by 119.
    const int rise = p / 2;  // whole pixels
    bool grown = false;
    for (const auto& quad : title.Draws("Title")) {
        grown = grown || (quad.src.x == 0 && quad.src.y == 415 && quad.dst.x == 3 && quad.dst.y == 106 - rise &&
                          quad.dst.w == 160 + 2 * p && quad.dst.h == 109 + 2 * p);
    }
    EXPECT_TRUE(grown);
}

TEST_F(TitleScene, QuitLowersTheCurtainFor25FramesThenQuits) {
    ShellStepper title = AtMenu();
    // The click starts the curtain, which grows 20 pixels a frame, so it is 500 tall after 25
    // frames; the scene has not ended then, and three more steps end it with SceneQuit.
    title.Click(120, 450).Step();
    title.Step(25);
    ASSERT_FALSE(title.Ended());
    ASSERT_EQ(title.Draws("black").size(), 1u);
    EXPECT_EQ(title.Draws("black")[0].dst.h, 500.0f);  // 20 x 25
    EXPECT_FALSE(Playing(Title().decideSound));
    title.Step(3);
    EXPECT_TRUE(title.Ended());
    EXPECT_EQ(NextScene, SceneQuit);
}

TEST_F(TitleScene, LessonAndRecordsLeaveAfterTheirCurtains) {
    for (const bool lesson : {true, false}) {
        // Reset on each pass so the lesson pass can show it set to 1 and the records pass can show
        // it left at 0.
        LessonMode = 0;
        ShellStepper title = AtMenu();
        // (150, 260) is the lesson item and (150, 330) records; 30 steps cover the curtain and the
        // scene change.
        title.Click(150, lesson ? 260 : 330).Step(30);
        EXPECT_TRUE(title.Ended());
        EXPECT_EQ(NextScene, lesson ? SceneStageSelect : SceneRank);
        EXPECT_EQ(LessonMode, lesson ? 1 : 0);
    }
}

TEST_F(TitleScene, SlotScreenModesThroughClicksAndRightClicks) {
    ShellStepper title = AtSlotScreen();
    EXPECT_TRUE(title.Drew("Title", 400, 240));  // the choosing heading
    title.Click(300, 430).Step(3);               // delete button
    EXPECT_EQ(Title().slotMode, CTaskTitle::ChooseSlotToEmpty);
    EXPECT_TRUE(title.Drew("Title", 840, 240));
    // Clicking slot B while choosing a slot to empty opens the confirmation and makes slot B the
    // current slot (index 1).
    title.Click(400, 150).Step(3);  // slot B
    EXPECT_EQ(Title().slotMode, CTaskTitle::ConfirmEmpty);
    EXPECT_EQ(CurrentSlot, 1);
    EXPECT_TRUE(title.Drew("Title", 947, 0));  // the confirmation

    // Each right click goes back one step: confirmation to choosing a slot to empty, then to plain
    // choosing, then to the menu, where the current slot is back at 0.
    title.RightClick().Step(3);
    EXPECT_EQ(Title().slotMode, CTaskTitle::ChooseSlotToEmpty);
    EXPECT_TRUE(title.Drew("Title", 1110, 294));  // slot B still highlighted
    title.RightClick().Step(3);
    EXPECT_EQ(Title().slotMode, CTaskTitle::ChooseSlot);
    title.RightClick().Step(3);
    EXPECT_EQ(Title().state, CTaskTitle::Menu);
    EXPECT_EQ(CurrentSlot, 0);
    EXPECT_TRUE(title.Drew("Title", 384, 544));
}

// A started slot's star total is written in white with the large font at its panel; empty
// slots show none, and the confirmation hides them all.
TEST_F(TitleScene, SlotScreenWritesTheStartedSlotsStarTotals) {
    StarCountArray counts{};
    // Every count in slot B is 2, which gives its total of 128; slot D's single count of 7 gives
    // 7, and slots A and C, having no files, write nothing.
    counts.fill(2);
    WriteSave("savedata/flagB.dat", EncodeSlotFlags({1, 5}));
    WriteSave("savedata/countB.dat", EncodeStarCounts(counts));
    counts = {};
    counts[3] = 7;
    WriteSave("savedata/flagD.dat", EncodeSlotFlags({1, 1}));
    WriteSave("savedata/countD.dat", EncodeStarCounts(counts));
    ShellStepper title = AtSlotScreen();
    const std::vector<kit::LoggedText> totals = {{"bigfont.lfd", 418, 183, 0xFFFFFFFFu, "128"},
                                                 {"bigfont.lfd", 418, 349, 0xFFFFFFFFu, "7"}};
    EXPECT_EQ(title.Texts(), totals);

    // Opens the confirmation for slot B, which hides the totals.
    title.Click(300, 430).Step(3).Click(400, 150).Step(3);
    ASSERT_EQ(Title().slotMode, CTaskTitle::ConfirmEmpty);
    EXPECT_TRUE(title.Texts().empty());
}

// A slot whose save files cannot be read (here folders in their place) names them on its
// panel, and that nothing is saved to them, in place of an empty slot's label or of a progress
// without its stars; the confirmation hides the texts as it hides the star totals.
TEST_F(TitleScene, ASlotWhoseFilesCannotBeReadNamesThemOnItsPanel) {
    // Folders in place of save files make them unreadable: slot A's flag file, slot C's count file
    // (its flag file is valid) and both of slot D's files; a panel names each bad file in its own
    // colour, and the last line says "it" for one file and "them" for two.
    std::filesystem::create_directories("savedata/flagA.dat");
    WriteSave("savedata/flagC.dat", EncodeSlotFlags({1, 5}));
    std::filesystem::create_directories("savedata/countC.dat");
    std::filesystem::create_directories("savedata/flagD.dat");
    std::filesystem::create_directories("savedata/countD.dat");
    ShellStepper title = AtSlotScreen();
    constexpr std::uint32_t kName = 0xFFFFD040u;
    const std::vector<kit::LoggedText> texts = {
        {"font.lfd", 115, 128, kName, "savedata/flagA.dat"},
        {"font.lfd", 115, 146, 0xFFFFFFFFu, "cannot be read;"},
        {"font.lfd", 115, 164, 0xFFFFFFFFu, "nothing is saved to it"},
        {"font.lfd", 115, 293, kName, "savedata/countC.dat"},
        {"font.lfd", 115, 311, 0xFFFFFFFFu, "cannot be read;"},
        {"font.lfd", 115, 329, 0xFFFFFFFFu, "nothing is saved to it"},
        {"font.lfd", 333, 293, kName, "savedata/flagD.dat"},
        {"font.lfd", 333, 311, kName, "savedata/countD.dat"},
        {"font.lfd", 333, 329, 0xFFFFFFFFu, "cannot be read;"},
        {"font.lfd", 333, 347, 0xFFFFFFFFu, "nothing is saved to them"},
    };
    EXPECT_EQ(title.Texts(), texts);
    EXPECT_FALSE(title.Drew("Title", 1283, 95)) << "slot C's progress shows without its stars";

    title.Click(300, 430).Step(3).Click(400, 150).Step(3);
    ASSERT_EQ(Title().slotMode, CTaskTitle::ConfirmEmpty);
    EXPECT_TRUE(title.Texts().empty());
}

// On the slot screen a hover sound marks each new item under the pointer, and each
// confirmation button it comes onto.
TEST_F(TitleScene, SlotScreenHoversSoundOnEveryNewItemAndButton) {
    ShellStepper title = AtSlotScreen();
    // Moving off every item and waiting 40 frames lets earlier hover sounds finish, so the count
    // starts from 0.
    title.MoveTo(600, 20).Step(40);
    const auto sounding = [] {
        int n = 0;
        for (const int handle : Title().hoverSounds) n += Playing(handle) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(sounding(), 0);
    title.MoveTo(200, 150).Step();  // slot A
    EXPECT_EQ(sounding(), 1);
    // Moving within slot A starts no new sound; going on to slot B and then to the delete button
    // each add one.
    title.Step().MoveTo(210, 160).Step();  // still slot A
    EXPECT_EQ(sounding(), 1);
    title.MoveTo(400, 150).Step();  // slot B
    EXPECT_EQ(sounding(), 2);
    title.MoveTo(300, 430).Step();  // the delete button
    EXPECT_EQ(sounding(), 3);

    title.Click(300, 430).Step(3).Click(400, 150).Step(3);
    ASSERT_EQ(Title().slotMode, CTaskTitle::ConfirmEmpty);
    // In the confirmation the same holds for its buttons: confirm at (300, 220) and cancel at
    // (300, 300).
    title.MoveTo(600, 20).Step(40);
    ASSERT_EQ(sounding(), 0);
    title.MoveTo(300, 220).Step();  // confirm
    EXPECT_EQ(sounding(), 1);
    title.Step().MoveTo(310, 225).Step();  // still confirm
    EXPECT_EQ(sounding(), 1);
    title.MoveTo(300, 300).Step();  // cancel
    EXPECT_EQ(sounding(), 2);
}

TEST_F(TitleScene, StartDuringTheMenusFadeInOpensTheSlotScreenWithoutACurtain) {
    ShellStepper title = ShellStepper::Title();
    // Three steps after the skip the menu is still fading in, as fadeFlag 1 shows.
    title.Click(600, 20).Step(3);  // the opening skipped; the menu is fading in
    ASSERT_EQ(Title().fadeFlag, 1);
    title.Click(80, 150).Step();
    EXPECT_EQ(Title().state, CTaskTitle::SlotScreen);
    title.Step(11);
    EXPECT_TRUE(title.Drew("Title", 400, 240)) << "the slot screen shows";
    // Thirty frames with no black quad show that starting during the fade-in brings the slot
    // screen up without the usual curtain.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_TRUE(title.Draws("black").empty()) << "frame " << frame;
        title.Step();
    }
    // Choosing a slot still lowers its curtain from the top.
    title.Click(150, 150).Step(3);
    // Choosing slot A then starts its curtain, which is 40 tall three steps after the click.
    EXPECT_EQ(Title().state, CTaskTitle::StartingSlot);
    ASSERT_EQ(title.Draws("black").size(), 1u);
    EXPECT_EQ(title.Draws("black")[0].dst.h, 40.0f);
}

TEST_F(TitleScene, ConfirmingEmptiesTheSlotButKeepsRecordsAndHighestProgress) {
    WriteSave("savedata/flagB.dat", EncodeSlotFlags({1, 5}));
    StarCountArray counts{};
    counts.fill(2);
    WriteSave("savedata/countB.dat", EncodeStarCounts(counts));
    // The highest progress is kept in flagM.dat, apart from the slot files.
    WriteSave("savedata/flagM.dat", EncodeMaxProgress(5));

    ShellStepper title = AtSlotScreen();
    EXPECT_EQ(Title().summaries[1].progress, 5);
    EXPECT_EQ(Title().summaries[1].starTotal, 128);
    // The progress picture's row is 68 plus 26 per progress step, so progress 5 is drawn at y 198
    // (and progress 3 at 146 in the continued-slot test).
    EXPECT_TRUE(title.Drew("Title", 1416, 68 + 26 * 5));

    title.Click(300, 430).Step(3).Click(400, 150).Step(3);
    // Cancel returns to plain choosing and leaves slot B's flag file as it was.
    title.Click(300, 300).Step(3);  // cancel
    EXPECT_EQ(Title().slotMode, CTaskTitle::ChooseSlot);
    EXPECT_EQ(ReadSave("savedata/flagB.dat"), EncodeSlotFlags({1, 5}));

    title.Click(300, 430).Step(3).Click(400, 150).Step(3);
    // One step after confirm, slot B's flags read {0, 0}, its counts are all zero, flagM.dat still
    // holds 5 and the summary shows the slot as not started; the next frame draws the empty label.
    title.Click(300, 220).Step();  // confirm
    EXPECT_TRUE(Playing(Title().decideSound));
    EXPECT_EQ(ReadSave("savedata/flagB.dat"), EncodeSlotFlags({0, 0}));
    EXPECT_EQ(ReadSave("savedata/countB.dat"), EncodeStarCounts({}));
    EXPECT_EQ(ReadSave("savedata/flagM.dat"), EncodeMaxProgress(5));
    EXPECT_EQ(Title().summaries[1].progress, SlotNotStarted);
    title.Step();
    EXPECT_TRUE(title.Drew("Title", 1283, 68));  // the empty label
}

TEST_F(TitleScene, ANewSlotCreatesItsFilesPlaysTheOpeningAndOpensWorld1) {
    // FakeStories records which story scripts were started and, through running and refuse,
    // whether a scene goes on or is refused.
    FakeStories stories;
    {
        ShellStepper title = AtSlotScreen();
        for (int slot = 0; slot < SlotCount; ++slot) EXPECT_EQ(Title().summaries[std::size_t(slot)].progress, SlotNotStarted);
        // Reaching the slot screen leaves flagS.dat at 1728 bytes even with no slot files laid out
        // beforehand.
        EXPECT_EQ(ReadSave("savedata/flagS.dat").size(), 1728u);
        title.Click(200, 150).Step();
        EXPECT_EQ(Title().state, CTaskTitle::StartingSlot);
        // The curtain takes 25 frames with no story started; the next step starts Opening.as and
        // writes slot A's new files, its flags {1, 0}.
        title.Step(25);
        EXPECT_TRUE(stories.started.empty());
        title.Step();
        EXPECT_EQ(stories.started, std::vector<std::string>{"Opening.as"});
        EXPECT_EQ(ReadSave("savedata/flagA.dat"), EncodeSlotFlags({1, 0}));
        EXPECT_EQ(ReadSave("savedata/countA.dat").size(), 256u);
        title.Step(20);
        EXPECT_FALSE(title.Ended());  // waits for the story scene
        // The title ends only once the story reports it has stopped, three steps later, sending
        // the game to the stage select in normal mode.
        stories.running = false;
        title.Step(3);
        EXPECT_TRUE(title.Ended());
        EXPECT_EQ(NextScene, SceneStageSelect);
        EXPECT_EQ(LessonMode, 0);
    }
    // The inner block ends the title stepper before the stage select is built, which then opens
    // world index 0, shown as W1 in its caption.
    ShellStepper select = ShellStepper::StageSelect();
    EXPECT_EQ(CurrentWorld, 0);
    EXPECT_EQ(select.Captions().front(), "Sorvin and Nelet V1.11b Stage Select - W1 - Quellwood");
}

TEST_F(TitleScene, AContinuedSlotSkipsTheOpeningAndOpensItsWorld) {
    FakeStories stories;
    WriteSave("savedata/flagA.dat", EncodeSlotFlags({1, 3}));
    {
        ShellStepper title = AtSlotScreen();
        EXPECT_TRUE(title.Drew("Title", 1416, 146));  // progress picture of row 3
        // A slot with progress 3 starts no story and ends within 30 steps, and the stage select
        // then opens world 3.
        title.Click(200, 150).Step(30);
        EXPECT_TRUE(title.Ended());
        EXPECT_TRUE(stories.started.empty());
        EXPECT_EQ(NextScene, SceneStageSelect);
    }
    ShellStepper select = ShellStepper::StageSelect();
    EXPECT_EQ(CurrentWorld, 3);
}

TEST_F(TitleScene, ARefusedOpeningGoesStraightToTheStageSelect) {
    FakeStories stories;
    stories.refuse = true;
    ShellStepper title = AtSlotScreen();
    // When the story is refused, the title ends within 29 steps, and the slot's new flags are
    // still written.
    title.Click(200, 150).Step(29);
    EXPECT_TRUE(title.Ended());
    EXPECT_EQ(ReadSave("savedata/flagA.dat"), EncodeSlotFlags({1, 0}));
}

}  // namespace
}  // namespace shelltest
