#include "source/schedule/SceneLoop.h"

#include "kit/KeyCodes.h"
#include "kit/Kit.h"
#include "kit/KitInput.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/qv/_qv_interface.h"
#include "source/schedule/sys/_sys_interface.h"
#include "source/schedule/zq/_zq_interface.h"
#include "zql/schedule/Schedule.h"

std::int32_t NextScene = SceneTitle;
std::int32_t FirstScene = SceneTitle;
std::uint8_t ReturnToDebugMenu = 0;
bool DebugMenuRegistered = false;

namespace {

using zql::schedule::CSchedule;

// The debug menu's scene runs this group once per loop turn; nothing is ever created in it.
constexpr std::int32_t kDebugMenuGroup = 5;

// Deletes the root however the loop is left.
struct DaemonGuard {
    ~DaemonGuard() { zql::schedule::DeleteDaemon(); }
};

void RunScene(CSchedule* daemon, std::int32_t first) {
    daemon->Broadcast(first + MsgLoadRegister, 0);
    daemon->Broadcast(first + MsgLoadRun, 0);
    daemon->RunGroup(first + MsgLoadRun);
    // A window closed during the loading pass has killed the frame task: a scene started
    // now would wait for input that never comes, so the sequence ends here.
    if (NextScene != SceneQuit) {
        daemon->Broadcast(first + MsgInit, 0);
        daemon->Broadcast(first + MsgRun, 0);
        daemon->RunGroup(first + MsgRun);
    }
    daemon->Broadcast(first + MsgExit, 0);
}

}  // namespace

std::int32_t SceneFirstCode(std::int32_t scene) {
    switch (scene) {
        case SceneGameDmy: return 6;
        case SceneTitle: return 11;
        case SceneStageSelect: return 16;
        case SceneMain: return 21;
        case 11: return 26;
        case 13: return 36;
        case SceneConfig: return 41;
        case SceneIroiro: return 46;
        case SceneKaisou: return 51;
        case SceneRank: return 56;
        case SceneSound: return 61;
        default: return 0;
    }
}

std::int32_t SceneLoop() {
    DaemonGuard guard;
    CSchedule* daemon = zql::schedule::GetDaemon();
    // The root owns its module schedules and deletes them with itself.
    new CSchedule("sys", daemon, SysModule);
    new CSchedule("zq", daemon, ZqModuleHandler);
    new CSchedule("qv", daemon, QvModuleHandler);

    daemon->Broadcast(MsgSystemPrepare, 3);
    daemon->Broadcast(MsgSystemStart, 3);
    if (DebugMenuRegistered) daemon->Broadcast(MsgDebugRegister, 3);

    ReturnToDebugMenu = 0;
    NextScene = FirstScene;
    while (NextScene != SceneQuit) {
        if (NextScene == SceneDebugMenu) {
            daemon->RunGroup(kDebugMenuGroup);
            // Only while the menu still runs: a closed window has already named SceneQuit.
            if (NextScene == SceneDebugMenu && KitInput::GetKeyState(DIK_Z)) {
                ReturnToDebugMenu = 0;
                NextScene = SceneTitle;
            }
            // A story started from the menu's run list belongs to the menu scene.
            if (NextScene != SceneDebugMenu) EndAdv();
        } else if (const std::int32_t first = SceneFirstCode(NextScene)) {
            RunScene(daemon, first);
        }
    }

    daemon->Broadcast(MsgSystemEnd, 0);
    Kit::Exit();
    return 0;
}
