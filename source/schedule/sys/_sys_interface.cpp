/*
 * Dispatches scheduler broadcasts for the "sys" schedule: the start message loads the glyph font
 * and creates the frame task, the debug message creates the menu driver and its entries, the end
 * message releases the font, and each scene's run code creates that scene's task from a table
 * indexed by scene id. SysModule finds its schedule by name on each call, so every message is
 * ignored until "sys" exists; SetSceneTask and GetSceneTask edit the same table that SysModule
 * reads.
 */
#include "source/schedule/sys/_sys_interface.h"

#include "kit/render/FontSprite2D.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/DebugEntries.h"
#include "source/task/DebugMenuTask.h"
#include "source/task/PlaceholderScenes.h"
#include "source/task/Records.h"
#include "source/task/StageSelect.h"
#include "source/task/TaskGameDmy.h"
#include "source/task/TaskMain.h"
#include "source/task/TaskSystem.h"
#include "source/task/Title.h"
#include "zql/schedule/Schedule.h"

#include <array>

CFontSprite2D* SystemGlyphFont = nullptr;

namespace {

struct SceneTask {
    const char* processName;
    SceneTaskFactory make;
};

// Indexed by scene; a scene whose task is not built yet creates nothing.
std::array<SceneTask, SceneSound + 1>& SceneTasks() {
    // A function-local static, so SetSceneTask changes last for the whole process; slots 0 and 1
    // (no scene, SceneDebugMenu) stay empty, so the index equals the SceneId value.
    static std::array<SceneTask, SceneSound + 1> tasks = {{
        {"", {}},
        {"", {}},
        {"Game", [] { return std::make_unique<CTaskGameDmy>(); }},
        {"CTaskTitle", [] { return std::make_unique<CTaskTitle>(); }},
        {"CTaskStageSelect", [] { return std::make_unique<CTaskStageSelect>(); }},
        {"CTaskMain", [] { return std::make_unique<CTaskMain>(); }},
        {"CONFIG", [] { return std::make_unique<CTaskConfig>(); }},
        {"IROIRO", [] { return std::make_unique<CTaskIroiro>(); }},
        {"KAISOU", [] { return std::make_unique<CTaskKaisou>(); }},
        {"RANK", [] { return std::make_unique<CTaskRank>(); }},
        {"SOUND", [] { return std::make_unique<CTaskSound>(); }},
    }};
    return tasks;
}

}  // namespace

void SetSceneTask(std::int32_t scene, SceneTaskFactory factory) {
    if (scene >= SceneGameDmy && scene <= SceneSound) SceneTasks()[scene].make = std::move(factory);
}

SceneTaskFactory GetSceneTask(std::int32_t scene) {
    return scene >= SceneGameDmy && scene <= SceneSound ? SceneTasks()[scene].make : SceneTaskFactory{};
}

std::int32_t SysModule(std::int32_t message) {
    zql::schedule::CSchedule* sys = zql::schedule::FindSchedule("sys");
    if (!sys) return 0;
    if (message == MsgSystemStart) {
        SystemGlyphFont = CFontSprite2D::CreateFromFile("font.lfd", ".tga", 1, 1024, 0, 14);
        // PhaseFrameBegin | PhaseFrameEnd: the frame task runs at both ends of every pass.
        sys->CreateProcess("main", std::make_unique<CTaskSystem>(), PhaseFrameBegin | PhaseFrameEnd, 0, 0);
        return 0;
    }
    if (message == MsgDebugRegister) {
        // The menu's driver first, so that its host measures the entries as they are made.
        sys->CreateProcess("DebugMenu", std::make_unique<CTaskDebugMenu>(), PhaseScene, 0, 0);
        RegisterDebugEntries();
        return 0;
    }
    if (message == MsgSystemEnd) {
        CFontSprite2D::Release(SystemGlyphFont);
        SystemGlyphFont = nullptr;
        return 0;
    }
    for (std::int32_t scene = SceneGameDmy; scene <= SceneSound; ++scene) {
        // Example: SceneTitle (3) has first code 11, so message 14 creates CTaskTitle; run codes
        // are distinct, so at most one scene matches.
        if (message != SceneFirstCode(scene) + MsgRun) continue;
        const SceneTask& task = SceneTasks()[scene];
        // The task's start (its loading) runs inside this broadcast.
        if (task.make) sys->CreateProcess(task.processName, task.make(), PhaseScene, 0, 0);
        break;
    }
    return 0;
}
