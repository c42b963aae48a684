#pragma once
// The scene loop: the module schedules, the start-up messages, and one scene after another
// as chosen by NextScene, each as five message codes, until the game quits.

#include <cstdint>

enum SceneId : std::int32_t {
    SceneDebugMenu = 1,
    SceneGameDmy = 2,
    SceneTitle = 3,
    SceneStageSelect = 4,
    SceneMain = 5,
    SceneConfig = 6,
    SceneIroiro = 7,
    SceneKaisou = 8,
    SceneRank = 9,
    SceneSound = 10,
    SceneQuit = 14,
};

enum SystemMessage : std::int32_t {
    MsgSystemStart = 2,
    MsgDebugRegister = 3,
    MsgSystemPrepare = 4,
    MsgSystemEnd = 66,
};

// A scene's five message codes, broadcast in this order, as offsets from its first code.
enum SceneMessage : std::int32_t {
    MsgLoadRegister = 0,
    MsgLoadRun = 1,
    MsgInit = 2,
    MsgRun = 3,
    MsgExit = 4,
};

// Phase bits of one pass (one frame).
constexpr std::uint32_t PhaseFrameBegin = 0x1;
constexpr std::uint32_t PhaseScene = 0x10000;
constexpr std::uint32_t PhaseFrameEnd = 0x80000000u;

// The scene that the loop runs next; SceneQuit ends it.
extern std::int32_t NextScene;
// The scene the loop starts with: the title, or the in-stage scene for a map named on the
// command line.
extern std::int32_t FirstScene;
// Development start (sornel --debug-menu): the loop broadcasts MsgDebugRegister after
// start-up, so that the debug menu holds its entries and is shown.
extern bool DebugMenuRegistered;
// Set only by the debug menu's scene commands: an ending scene then names SceneDebugMenu.
extern std::uint8_t ReturnToDebugMenu;

// The first of a scene's five message codes; 0 for a scene without codes.
std::int32_t SceneFirstCode(std::int32_t scene);

// Runs the whole game through the scheduler; returns 0.
std::int32_t SceneLoop();
