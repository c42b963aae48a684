#include "source/schedule/sys/_sys_interface.h"

#include "kit/render/FontSprite2D.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/Records.h"
#include "source/task/StageSelect.h"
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
    static std::array<SceneTask, SceneSound + 1> tasks = {{
        {"", {}},
        {"", {}},
        {"Game", {}},
        {"CTaskTitle", [] { return std::make_unique<CTaskTitle>(); }},
        {"CTaskStageSelect", [] { return std::make_unique<CTaskStageSelect>(); }},
        {"CTaskMain", [] { return std::make_unique<CTaskMain>(); }},
        {"CONFIG", {}},
        {"IROIRO", {}},
        {"KAISOU", {}},
        {"RANK", [] { return std::make_unique<CTaskRank>(); }},
        {"SOUND", {}},
    }};
    return tasks;
}

}  // namespace

void SetSceneTask(std::int32_t scene, SceneTaskFactory factory) {
    if (scene >= SceneGameDmy && scene <= SceneSound) SceneTasks()[scene].make = std::move(factory);
}

std::int32_t SysModule(std::int32_t message) {
    zql::schedule::CSchedule* sys = zql::schedule::FindSchedule("sys");
    if (!sys) return 0;
    if (message == MsgSystemStart) {
        SystemGlyphFont = CFontSprite2D::CreateFromFile("font.lfd", ".tga", 1, 1024, 0, 14);
        sys->CreateProcess("main", std::make_unique<CTaskSystem>(), PhaseFrameBegin | PhaseFrameEnd, 0, 0);
        return 0;
    }
    if (message == MsgSystemEnd) {
        CFontSprite2D::Release(SystemGlyphFont);
        SystemGlyphFont = nullptr;
        return 0;
    }
    for (std::int32_t scene = SceneGameDmy; scene <= SceneSound; ++scene) {
        if (message != SceneFirstCode(scene) + MsgRun) continue;
        const SceneTask& task = SceneTasks()[scene];
        // The task's start (its loading) runs inside this broadcast.
        if (task.make) sys->CreateProcess(task.processName, task.make(), PhaseScene, 0, 0);
        break;
    }
    return 0;
}
