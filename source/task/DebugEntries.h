#pragma once
// The game's entries in the debug menu: commands that run a scene, cheats for the running
// stage, the star count editors, the story-scene speed, the master volume, the free-mode
// flag and a run list of the story scripts. "sys" registers them on MsgDebugRegister.

#include <cstdint>
#include <string>
#include <vector>

#include "zql/debug/MenuItems.h"

// The master volume as the menu edits it: 50 until set; setting it sets the system's.
class CGmDebugMasterVolume final : public zql::debug::CGSHandler<std::int32_t> {
public:
    std::int32_t Get() override { return value_; }
    void Set(std::int32_t value) override;

private:
    std::int32_t value_ = 50;
};

// The stage select's mode flag: on is lesson mode.
class CFreeModeFlg final : public zql::debug::CGSHandler<bool> {
public:
    bool Get() override;
    void Set(bool on) override;
};

// Registers every entry into the root menu, in the menu's order.
void RegisterDebugEntries();

// Only while the debug menu runs: back to the title (and no return to the menu) ...
void DebugRunGame();
// ... or into one scene, coming back to the menu when it ends.
void DebugRunScene(std::int32_t scene);
// End the running stage's try as a goal or a boss knock-out; nothing without a stage.
void DebugForceGoal();
void DebugForceBossKO();

// Lists "data/script" anew and puts the run list under "Part|Adv", replacing the old one.
void MakeAdvRunList();
// Starts the story scene of one run-list entry unless one runs; always false, so the cursor
// leaves the entry at once.
bool StartAdvFromList(const std::string& name);

// The script names of the latest MakeAdvRunList, and the run list pointing at them.
const std::vector<std::string>& AdvScriptNames();
const std::vector<const std::string*>& AdvRunList();
