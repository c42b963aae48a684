#pragma once
// Story-scene values that outlive every script host.

#include <cstdint>

namespace adv {

// Factor of the script clock; 4 at program start, changed only by the scripts' SetSpeed.
extern float ScriptSpeed;
// Delta and total time of the latest clock step of any host.
extern float ScriptDeltaTime;
extern float ScriptTotalTime;
// The last asynchronous-execution id handed out; ids count on across story scenes.
extern std::uint32_t AsyncExecutionCounter;

}  // namespace adv
