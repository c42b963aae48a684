// The game's debug-menu entries: where they are registered, the scene commands, the star
// editors, the volume and free-mode items, the stage cheats and the script run list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/SystemMixer.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/MasterVolume.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Player.h"
#include "source/task/DebugEntries.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageSelectGlobals.h"
#include "tests/game/GameStateTest.h"
#include "tests/support/ScratchFolder.h"
#include "zql/debug/Menu.h"
#include "zql/debug/MenuInput.h"
#include "zql/schedule/Schedule.h"

namespace {

using namespace zql::debug;
using Strings = std::vector<std::string>;

// Collects a menu's element names in registration order, so a whole menu can be compared at once.
Strings Names(const CMenu& menu) {
    Strings names;
    for (const auto& e : menu.Elements()) names.emplace_back(e->GetName());
    return names;
}

// The path separates levels with "|", and an empty path reaches the root. Returns null if the menu
// or the name is absent; otherwise it returns the first element with that name.
CMenuElement* Element(const char* menuPath, const char* name) {
    CMenu* menu = CMenuSystem::GetRoot().FindMenu(menuPath);
    if (!menu) return nullptr;
    for (const auto& e : menu->Elements()) {
        if (std::string(e->GetName()) == name) return e.get();
    }
    return nullptr;
}

// Enters an element as its list would and updates it once with these buttons down.
bool UpdateWith(CMenuElement& element, std::initializer_list<MenuButton> down) {
    // A fresh button set is built on each call, so a button passed to one call is not still down
    // in the next.
    std::array<bool, MenuButtonCount> buttons{};
    for (MenuButton b : down) buttons[static_cast<std::size_t>(b)] = true;
    // Feeds one frame at 60 fps before the update, so the element reads these buttons as the
    // current frame's state.
    FeedMenuButtons(buttons, 1.0f / 60.0f);
    MenuContext context;
    // Returns whether the element stays entered; false means it left at once.
    return element.Update(context);
}

class DebugEntriesTest : public gametest::GameStateTest {
protected:
    // Wipes the menu tree and registers the entries afresh, clears both button frames, and starts
    // every test in the debug menu with no return pending.
    void SetUp() override {
        CMenuSystem::GetRoot().DeleteAll();
        RegisterDebugEntries();
        MenuButtonNow = {};
        MenuButtonPrev = {};
        NextScene = SceneDebugMenu;
        ReturnToDebugMenu = 0;
    }
    void TearDown() override {
        CMenuSystem::GetRoot().DeleteAll();
        // The stage-cheat test creates a player; it is dropped here so no later test sees it.
        GameWorld::player.reset();
    }
};

TEST_F(DebugEntriesTest, EntriesAreRegisteredInTheMenusOrder) {
    CMenu& root = CMenuSystem::GetRoot();
    EXPECT_EQ(Names(root), (Strings{"Game", "Part", "Volume"}));
    EXPECT_EQ(Names(*root.FindMenu("Part")), (Strings{"Title", "StageSelect", "Main", "Iroiro", "Config", "Rank",
                                                      "Kaisou", "Sound", "StageClear", "Option", "Map", "Adv"}));
    EXPECT_EQ(Names(*root.FindMenu("Part|StageSelect")), (Strings{"Run", "FreeMode"}));
    EXPECT_EQ(Names(*root.FindMenu("Part|Main")), (Strings{"Run", "ForceGoal", "ForceBossKO", "Star"}));
    EXPECT_EQ(Names(*root.FindMenu("Part|Adv")), (Strings{"speed", "MakeList"}));
    const Strings stars = Names(*root.FindMenu("Part|Main|Star"));
    // Eight worlds of eight stages are named world-stage, so "3-5" sits at index (3-1)*8 + (5-1) =
    // 20.
    ASSERT_EQ(stars.size(), 64u);
    EXPECT_EQ(stars.front(), "1-1");
    EXPECT_EQ(stars[20], "3-5");
    EXPECT_EQ(stars.back(), "8-8");
}

TEST_F(DebugEntriesTest, SceneCommandsActOnlyInTheDebugMenu) {
    struct Case {
        const char* menu;
        std::int32_t scene;
        std::uint8_t returns;
    };
    const Case cases[] = {
        {"", SceneTitle, 0},
        {"Part|Title", SceneTitle, 1},
        {"Part|StageSelect", SceneStageSelect, 1},
        {"Part|Main", SceneMain, 1},
        {"Part|Config", SceneConfig, 1},
        {"Part|Iroiro", SceneIroiro, 1},
        {"Part|Kaisou", SceneKaisou, 1},
        {"Part|Rank", SceneRank, 1},
        {"Part|Sound", SceneSound, 1},
        {"Part|StageClear", SceneTitle, 0},
        {"Part|Option", SceneTitle, 0},
        {"Part|Map", SceneTitle, 0},
    };
    for (const Case& c : cases) {
        // The root has no "Run" command, so the empty path stands for the root's "Game" command,
        // which goes to the title.
        CMenuElement* command = Element(c.menu, *c.menu ? "Run" : "Game");
        ASSERT_NE(command, nullptr) << c.menu;
        NextScene = SceneDebugMenu;
        // The flag is preset to the opposite of the expected value, so each command is shown to
        // write it in both directions.
        ReturnToDebugMenu = c.returns ? 0 : 1;
        EXPECT_FALSE(UpdateWith(*command, {}));
        EXPECT_EQ(NextScene, c.scene) << c.menu;
        EXPECT_EQ(ReturnToDebugMenu, c.returns) << c.menu;

        // With a scene other than the debug menu pending, the command must leave both globals
        // untouched.
        NextScene = SceneMain;
        ReturnToDebugMenu = 0;
        UpdateWith(*command, {});
        EXPECT_EQ(NextScene, SceneMain) << c.menu;
        EXPECT_EQ(ReturnToDebugMenu, 0) << c.menu;
    }
}

TEST_F(DebugEntriesTest, AStarEditorWritesItsTableEntryWithinZeroToAHundred) {
    auto* star = dynamic_cast<CMenuItemInt*>(Element("Part|Main|Star", "3-5"));
    ASSERT_NE(star, nullptr);
    StarCountTable.fill(0);
    StarCountTable[20] = 99;
    EXPECT_EQ(star->GetValue(), 99);
    // Each change takes two updates: one with Decide alone, then one with Decide still down plus a
    // direction. From 99, one step Right gives 100.
    UpdateWith(*star, {MenuDecide});
    UpdateWith(*star, {MenuDecide, MenuRight});
    EXPECT_EQ(StarCountTable[20], 100);
    UpdateWith(*star, {MenuDecide});
    // A fast step from 100 stays at 100, so the value is clamped at the top.
    UpdateWith(*star, {MenuDecide, MenuFast, MenuRight});
    EXPECT_EQ(StarCountTable[20], 100);
    UpdateWith(*star, {MenuDecide});
    // ToBound with Left jumps straight to the lower bound, 0, and a further Left keeps it there.
    UpdateWith(*star, {MenuDecide, MenuToBound, MenuLeft});
    EXPECT_EQ(StarCountTable[20], 0);
    UpdateWith(*star, {MenuDecide});
    UpdateWith(*star, {MenuDecide, MenuLeft});
    EXPECT_EQ(StarCountTable[20], 0);
    // Only entry 20 was edited, so every other stage's count must still be zero.
    for (int i = 0; i < MainStageCount; ++i) {
        if (i != 20) {
            EXPECT_EQ(StarCountTable[static_cast<std::size_t>(i)], 0) << i;
        }
    }
}

// A mixer whose control runs from 0 to 1000 and keeps what is set.
class RecordingMixer final : public kit::SystemMixer {
public:
    // Keeps a reference to the caller's vector, which must outlive the mixer.
    explicit RecordingMixer(std::vector<std::int64_t>& sets) : sets_(sets) {}
    bool Open() override { return open_ = true; }
    bool IsOpen() const override { return open_; }
    bool FindVolume(std::int64_t& minimum, std::int64_t& maximum) override {
        minimum = 0;
        maximum = 1000;
        return true;
    }
    bool GetVolume(std::int64_t& value) override {
        // Reports the last value set, or 0 before any set.
        value = sets_.empty() ? 0 : sets_.back();
        return true;
    }
    bool SetVolume(std::int64_t value) override {
        sets_.push_back(value);
        return true;
    }
    void Close() override { open_ = false; }

private:
    std::vector<std::int64_t>& sets_;
    bool open_ = false;
};

TEST_F(DebugEntriesTest, TheVolumeItemStartsAtFiftyAndSetsTheSystemVolume) {
    std::vector<std::int64_t> sets;
    SetSystemMixer(std::make_unique<RecordingMixer>(sets));
    auto* volume = dynamic_cast<CMenuItemInt*>(Element("", "Volume"));
    ASSERT_NE(volume, nullptr);
    // The item starts at 50 without touching the mixer.
    EXPECT_EQ(volume->GetValue(), 50);
    EXPECT_TRUE(sets.empty());
    UpdateWith(*volume, {MenuDecide});
    // A fast step from 50 gives 55, so it moves 5 here. Against the 0..1000 control, the menu
    // value v is set as v * 10: 50 gives 500, 55 gives 550, 100 gives 1000.
    UpdateWith(*volume, {MenuDecide, MenuFast, MenuRight});
    EXPECT_EQ(volume->GetValue(), 55);
    UpdateWith(*volume, {MenuDecide});
    UpdateWith(*volume, {MenuDecide, MenuToBound, MenuRight});
    EXPECT_EQ(volume->GetValue(), 100);
    // Every frame of editing sets the value, changed or not.
    EXPECT_EQ(sets, (std::vector<std::int64_t>{500, 550, 550, 1000}));
    // Closed and then removed, so no later test reaches a mixer holding a reference to this local
    // vector.
    CloseMixer();
    SetSystemMixer(nullptr);
}

TEST_F(DebugEntriesTest, TheFreeModeFlagReadsAndWritesTheLessonMode) {
    auto* flag = dynamic_cast<CMenuItemBool*>(Element("Part|StageSelect", "FreeMode"));
    ASSERT_NE(flag, nullptr);
    LessonMode = 0;
    EXPECT_FALSE(flag->GetValue());
    EXPECT_FALSE(UpdateWith(*flag, {}));  // entering flips it and leaves
    EXPECT_EQ(LessonMode, 1);
    // Changing LessonMode directly shows that GetValue reads it live, and SetValue writes back to
    // it.
    LessonMode = 1;
    EXPECT_TRUE(flag->GetValue());
    flag->SetValue(false);
    EXPECT_EQ(LessonMode, 0);
}

TEST_F(DebugEntriesTest, StageCheatsSetThePlayersFlagsAndNeedAStage) {
    CMenuElement* goal = Element("Part|Main", "ForceGoal");
    CMenuElement* knockOut = Element("Part|Main", "ForceBossKO");
    ASSERT_TRUE(goal && knockOut);
    // With no player, both cheats do nothing and must not create one.
    GameWorld::player.reset();
    UpdateWith(*goal, {});
    UpdateWith(*knockOut, {});
    EXPECT_EQ(GameWorld::player, nullptr);

    // With a player present, each cheat sets only its own flag to 1.
    GameWorld::player = std::make_unique<CPlayer>();
    UpdateWith(*goal, {});
    EXPECT_EQ(GameWorld::player->goal, 1);
    EXPECT_EQ(GameWorld::player->bossKO, 0);
    UpdateWith(*knockOut, {});
    EXPECT_EQ(GameWorld::player->bossKO, 1);
}

// A program folder of its own with a few scripts among other entries.
class RunListTest : public DebugEntriesTest {
protected:
    void SetUp() override {
        DebugEntriesTest::SetUp();
        previous_ = std::filesystem::current_path();
        // A folder of this process's own: test runs of other builds may share the scratch folder.
        dir_ = folder_.Enter("debug-run-list");
        // A folder named folder.as, a .txt file and a file named just "as" sit among the scripts;
        // none of them may be listed.
        std::filesystem::create_directories(dir_ / "data/script/folder.as");
        for (const char* name : {"b.as", "A.as", "c.AS", "a.as", "notes.txt", "as"}) Touch(name);
    }
    void TearDown() override {
        folder_.Leave();
        DebugEntriesTest::TearDown();
    }
    void Touch(const char* name) { std::ofstream(dir_ / "data/script" / name) << "void main() {}\n"; }

    // The run lists under "Part|Adv" and what each shows.
    std::vector<Strings> RunLists() {
        std::vector<Strings> lists;
        // Every element named RunList is read as a list, and its iterator 0 walks the names it
        // shows.
        for (const auto& e : CMenuSystem::GetRoot().FindMenu("Part|Adv")->Elements()) {
            if (std::string(e->GetName()) != "RunList") continue;
            auto* list = static_cast<CMenuListBase*>(e.get());
            Strings shown;
            auto& it = list->GetIter(0);
            for (it.ToBegin(); !it.IsEnd(); it.Next()) shown.emplace_back(it.Current()->GetName());
            lists.push_back(shown);
        }
        return lists;
    }

    testsupport::ScratchFolder folder_;
    std::filesystem::path previous_, dir_;
};

TEST_F(RunListTest, TheRunListHoldsTheSortedScriptsAndIsRebuiltInPlace) {
    CMenuElement* make = Element("Part|Adv", "MakeList");
    ASSERT_NE(make, nullptr);
    UpdateWith(*make, {});
    // Extensions match in any case, and the order ignores case with ties kept upper first. In the
    // rebuilt list below, "b.as" comes before "B2.as" because '.' sorts before '2', while plain
    // byte order would put "B2.as" first.
    EXPECT_EQ(AdvScriptNames(), (Strings{"A.as", "a.as", "b.as", "c.AS"}));
    EXPECT_EQ(RunLists(), (std::vector<Strings>{{"A.as", "a.as", "b.as", "c.AS"}}));
    ASSERT_EQ(AdvRunList().size(), 4u);
    // The run list points into AdvScriptNames' storage rather than holding copies.
    EXPECT_EQ(AdvRunList()[2], &AdvScriptNames()[2]);

    // The files are changed outside the folder and then the test returns to it. The single list
    // afterwards shows that MakeList rebuilds the existing RunList rather than adding a second
    // one.
    std::filesystem::current_path(previous_);
    Touch("B2.as");
    std::filesystem::remove(dir_ / "data/script/a.as");
    std::filesystem::current_path(dir_);
    UpdateWith(*make, {});
    EXPECT_EQ(RunLists(), (std::vector<Strings>{{"A.as", "b.as", "B2.as", "c.AS"}}));
}

TEST_F(RunListTest, AnEntryStartsItsStoryUnlessOneRuns) {
    zql::schedule::CSchedule* daemon = zql::schedule::GetDaemon();
    // A "sys" schedule is created with the daemon as its parent before any story starts.
    new zql::schedule::CSchedule("sys", daemon, nullptr);
    UpdateWith(*Element("Part|Adv", "MakeList"), {});
    CMenuElement* runList = Element("Part|Adv", "RunList");
    ASSERT_NE(runList, nullptr);
    auto& it = static_cast<CMenuListBase*>(runList)->GetIter(0);
    it.ToBegin();
    // One step past the start reaches the second sorted name.
    it.Next();
    CMenuElement* entry = it.Current();  // "a.as"

    EXPECT_FALSE(UpdateWith(*entry, {}));  // left at once
    // Entering the entry starts a story and asks to return to the debug menu.
    EXPECT_NE(CTaskAdv::Current, nullptr);
    EXPECT_EQ(ReturnToDebugMenu, 1);
    CTaskAdv* first = CTaskAdv::Current;
    // The flag is cleared, so the second entry can show that, while a story runs, it starts
    // nothing and sets nothing.
    ReturnToDebugMenu = 0;
    EXPECT_FALSE(UpdateWith(*entry, {}));
    EXPECT_EQ(CTaskAdv::Current, first);
    EXPECT_EQ(ReturnToDebugMenu, 0);
    // Deleting the daemon ends the running story, which clears Current.
    zql::schedule::DeleteDaemon();
    EXPECT_EQ(CTaskAdv::Current, nullptr);
}

}  // namespace
