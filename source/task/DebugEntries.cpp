/*
 * Builds the game's debug-menu entries and the actions behind them. Scene commands ask the scene
 * loop for another scene and take effect only while NextScene is the debug menu; ReturnToDebugMenu
 * tells the chosen scene where to go when it ends. Stage cheats set flags on the player if one
 * exists, and the star editors write straight into StarCountTable. The story-script run list is a
 * vector of pointers into a static vector of names, so MakeAdvRunList rebuilds both together and
 * replaces the menu element that shows them.
 */
#include "source/task/DebugEntries.h"

#include <cstdio>
#include <memory>

#include "kit/Trace.h"
#include "source/adv/ScriptGlobals.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/MasterVolume.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Player.h"
#include "source/task/SaveFiles.h"
#include "source/task/ScriptListing.h"
#include "source/task/StageSelectGlobals.h"
#include "zql/debug/Menu.h"
#include "zql/debug/MenuInput.h"

namespace {

using zql::debug::CMenu;
using zql::debug::CMenuSystem;
using zql::debug::MenuContext;

using RunList = std::vector<const std::string*>;

// names owns the strings and runList points into it, so names must not change while the run list
// is in use.
struct AdvLists {
    std::vector<std::string> names;
    RunList runList;
};

AdvLists& Lists() {
    // Being a function-local static, the lists live until the program exits.
    static AdvLists lists;
    return lists;
}

// Shows each run-list entry as a row of its script name; entering it starts the script.
class AdvRunListIter final : public zql::debug::CSTLMenuElementImposterIter<RunList> {
public:
    void DrawEntry(const MenuContext& context, Entry& entry) override {
        zql::debug::DrawMenuTextLeft(context, entry->c_str());
    }
    std::int32_t EntryHeight(Entry&) override { return zql::debug::MenuHostLineHeight(); }
    std::int32_t EntryWidth(Entry& entry) override { return zql::debug::MenuHostTextWidth(entry->c_str()); }
    std::int32_t EntryValueWidth(Entry&) override { return 0; }
    const char* EntryName(Entry& entry) override { return entry->c_str(); }
    // Entering an entry starts its script; the result comes from StartAdvFromList.
    bool EntryUpdate(MenuContext&, Entry& entry) override { return StartAdvFromList(*entry); }
};

void RunSceneCommand(const char* path, std::int32_t scene) {
    // The lambda captures scene by value, so each item keeps its own scene number.
    CMenuSystem::GetRoot().AddCallbackItem(path, [scene] { DebugRunScene(scene); });
}

}  // namespace

void CGmDebugMasterVolume::Set(std::int32_t value) {
    value_ = value;
    // Get reports the stored value back to the menu, and SetMasterVolume applies it.
    SetMasterVolume(value);
}

bool CFreeModeFlg::Get() { return LessonMode != 0; }

void CFreeModeFlg::Set(bool on) { LessonMode = on ? 1 : 0; }

void DebugRunGame() {
    // This does nothing unless the debug menu is the scene about to run.
    if (NextScene != SceneDebugMenu) return;
    // With the flag clear, the placeholder scenes end at the title instead of the menu.
    ReturnToDebugMenu = 0;
    NextScene = SceneTitle;
}

void DebugRunScene(std::int32_t scene) {
    if (NextScene != SceneDebugMenu) return;
    ReturnToDebugMenu = 1;
    NextScene = scene;
}

void DebugForceGoal() {
    // Without a player these do nothing.
    if (GameWorld::player) GameWorld::player->goal = 1;
}

void DebugForceBossKO() {
    if (GameWorld::player) GameWorld::player->bossKO = 1;
}

void RegisterDebugEntries() {
    CMenu& root = CMenuSystem::GetRoot();
    root.AddCallbackItem("Game", DebugRunGame);
    RunSceneCommand("Part|Title|Run", SceneTitle);
    RunSceneCommand("Part|StageSelect|Run", SceneStageSelect);
    root.AddBoolItem("Part|StageSelect|FreeMode", std::make_unique<CFreeModeFlg>(), "on", "off");
    RunSceneCommand("Part|Main|Run", SceneMain);
    RunSceneCommand("Part|Iroiro|Run", SceneIroiro);
    RunSceneCommand("Part|Config|Run", SceneConfig);
    RunSceneCommand("Part|Rank|Run", SceneRank);
    RunSceneCommand("Part|Kaisou|Run", SceneKaisou);
    RunSceneCommand("Part|Sound|Run", SceneSound);
    root.AddCallbackItem("Part|Main|ForceGoal", DebugForceGoal);
    root.AddCallbackItem("Part|Main|ForceBossKO", DebugForceBossKO);
    // Sixty-four editors, one per world and stage: world w, stage s edits StarCountTable[(w-1)*8 +
    // (s-1)], so 3-5 edits index 20.
    for (int world = 1; world <= 8; ++world) {
        for (int stage = 1; stage <= 8; ++stage) {
            char path[32];
            // 32 bytes hold the longest path, "Part|Main|Star|8-8", with its terminator.
            std::snprintf(path, sizeof path, "Part|Main|Star|%d-%d", world, stage);
            root.AddIntPointerItem(path, &StarCountTable[static_cast<std::size_t>(world - 1) * 8 + static_cast<std::size_t>(stage - 1)], 0,
                                   100, 1, 1);
        }
    }
    // These three parts have no scene command of their own; like Game, they go to the title.
    root.AddCallbackItem("Part|StageClear|Run", DebugRunGame);
    root.AddCallbackItem("Part|Option|Run", DebugRunGame);
    root.AddCallbackItem("Part|Map|Run", DebugRunGame);
    root.AddFloatItem("Part|Adv|speed", &adv::ScriptSpeed, 0.1f, 99.0f, 0.1f, 10.0f, "%7.3f");
    root.AddCallbackItem("Part|Adv|MakeList", MakeAdvRunList);
    root.AddIntItem("Volume", std::make_unique<CGmDebugMasterVolume>(), 0, 100, 1, 5);
}

void MakeAdvRunList() {
    AdvLists& lists = Lists();
    // The pointer list is cleared first so it never points into names while they are replaced.
    lists.runList.clear();
    lists.names = ListScriptFiles("data\\script");
    for (const std::string& name : lists.names) kit::Trace(name + "\n");
    // The names are complete before any pointer to them is taken.
    for (const std::string& name : lists.names) lists.runList.push_back(&name);
    zql::debug::SetMenuOpen(false);
    CMenu& root = CMenuSystem::GetRoot();
    // This removes the element from any earlier call before the new one is added.
    root.DeleteMenuElement("Part|Adv|RunList");
    root.AddMenuElement("Part|Adv", std::make_unique<zql::debug::CSTLMenu<RunList, AdvRunListIter>>("RunList",
                                                                                                    &lists.runList));
}

bool StartAdvFromList(const std::string& name) {
    // While a story scene runs, entering an entry does nothing.
    if (CTaskAdv::Current) return false;
    ReturnToDebugMenu = 1;
    // Entries hold bare names, so the folder is prefixed here.
    StartAdv(("data/script/" + name).c_str());
    return false;
}

const std::vector<std::string>& AdvScriptNames() { return Lists().names; }

const std::vector<const std::string*>& AdvRunList() { return Lists().runList; }
