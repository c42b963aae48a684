/*
 * Steps the application once per frame, in the scene phase only.
 */
#include "source/task/TaskGameDmy.h"

#include "source/schedule/SceneLoop.h"

void CTaskGameDmy::Update(std::uint32_t phaseBit) {
    if (phaseBit == PhaseScene) application_->Step();
}
