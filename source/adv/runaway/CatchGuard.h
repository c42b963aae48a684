#pragma once
// Keeps a script from catching exceptions in one call until the engine breaks its own stack.
// The engine leaves what the catching call had pushed for the call that raised (its arguments)
// on the catching call's stack: every catch moves that call's stack pointer down, until it
// leaves the context's stack block and the engine writes outside it. Each exception a script is
// about to catch is charged, at most what was pushed for it, to the call that catches it, which
// the next statement shows; a run whose call has been charged past the limit is stopped. Only
// while a charge stands does the context look at each statement, for the charged calls'
// return: a call that returns takes its drift with it, so catching in calls of their own is
// never limited.

#include <cstddef>
#include <vector>

namespace AngelScript {
class asIScriptContext;
}  // namespace AngelScript

namespace adv {

class RunawayGuard;

class CatchGuard {
public:
    // How far a call's stack may have moved from catches before its run is stopped: a quarter
    // of the engine's first stack block, which a call's frames share with its callers'.
    static constexpr std::size_t kDriftLimit = 1024;

    // The host's line callback, called with the host.
    using Lines = void (*)(AngelScript::asIScriptContext* context, void* host);

    // Watches `context` for the scene of `runaway`, which is told when the run must end, and
    // sets `lines` as its line callback.
    static void Watch(AngelScript::asIScriptContext* context, RunawayGuard& runaway, Lines lines, void* host);

private:
    CatchGuard(RunawayGuard& runaway, Lines lines, void* host) : runaway_(&runaway), lines_(lines), host_(host) {}
    static void OnException(AngelScript::asIScriptContext* context, void* guard);
    // The line callback while a charge stands or waits for its call: the host's, then the
    // charge settled and the returned calls' charges dropped.
    static void OnLineWhileCharged(AngelScript::asIScriptContext* context, void* guard);
    static void Release(AngelScript::asIScriptContext* context);
    // Charges the pending catch to the call at `depth` (counted from the stack's bottom);
    // whether that call has passed the limit.
    bool Charge(std::size_t depth);

    RunawayGuard* runaway_;
    Lines lines_;
    void* host_;
    // What each call on the stack has been charged, by depth.
    std::vector<std::size_t> charged_;
    // For a catch not yet settled: what it would leave on the call at each depth.
    std::vector<std::size_t> pending_;
};

}  // namespace adv
