/*
 * Runs one frame of each placeholder scene inside a Kit3D scene. A left double click kills the
 * process and picks the debug menu or the title as the next scene, by ReturnToDebugMenu. The
 * explicit instantiations provide the code for the four scene types that the header declares
 * extern.
 */
#include "source/task/PlaceholderScenes.h"

#include "kit/Kit.h"
#include "kit/Trace.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "zql/schedule/Process.h"

template <class Scene>
void CPlaceholderTask<Scene>::Update(std::uint32_t phaseBit) {
    if (phaseBit != PhaseScene || !Kit3D::BeginScene()) return;
    Step();
    Kit3D::EndScene();
}

template <class Scene>
void CPlaceholderTask<Scene>::Step() {
    if (!MouseNow.dclick_l) return;
    GetProcess()->Kill(1);
    // ReturnToDebugMenu is set by the debug menu's scene commands and cleared by its Game command.
    NextScene = ReturnToDebugMenu ? SceneDebugMenu : SceneTitle;
    kit::Trace(Scene::kTrace);
}

template class CPlaceholderTask<CTaskConfig>;
template class CPlaceholderTask<CTaskIroiro>;
template class CPlaceholderTask<CTaskKaisou>;
template class CPlaceholderTask<CTaskSound>;
