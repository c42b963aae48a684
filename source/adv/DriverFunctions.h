#pragma once
// The script functions that act on the driver of the published host: suspend and sleep,
// the script clock, and the asynchronous executions.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

// Registers, in this order: suspend, sleep, GetTotalTime, GetDeltaTime, RegisterAsyncExecute,
// RegisterAsyncExecuteObj, ReleaseAsyncExecute and ReleaseAsyncExecuteObj.
void RegisterDriverFunctions(AngelScript::asIScriptEngine* engine);

// Results of RegisterAsyncExecuteObj other than an id, and of both registrations without a
// host.
enum AsyncRegisterError : int {
    kAsyncNoHost = -1,
    kAsyncNoType = -1,
    kAsyncNoMethod = -2,
    kAsyncNoObject = -3,
    kAsyncNotPrepared = -5,
};

}  // namespace adv
