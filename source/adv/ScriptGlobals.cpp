/*
 * Defines the story-scene values that outlive every host, with their starting values.
 */
#include "source/adv/ScriptGlobals.h"

namespace adv {

float ScriptSpeed = 4.0f;
float ScriptDeltaTime = 0.0f;
float ScriptTotalTime = 0.0f;
std::uint32_t AsyncExecutionCounter = 0;

}  // namespace adv
