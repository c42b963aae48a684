#pragma once
// Stops a script that never gives the frame back or piles up memory: every context of a host
// calls Check at each statement, and a run (everything a scene runs in one frame) that has gone
// on longer than its limit of real time is aborted; so is one whose scene holds more than
// RunHeap's bound (native and engine memory together, over all the scene's frames) or whose
// engine memory passes ScriptMemory's budget. What a scene allocates and frees again is not
// held, and the collector frees garbage at the pace it is made, so a heavy but finite scene
// meets no limit: only a runaway does.

#include "source/adv/memory/RunHeap.h"

#include <chrono>

namespace AngelScript {
class asIScriptContext;
}  // namespace AngelScript

namespace adv {

class RunawayGuard {
public:
    enum class Trip { None, Time, Memory, Held, Compile };

    // One run of a script (an execution, or a build running the global initialisers): it
    // starts now, may last `seconds`, and this thread's heap allocations are charged to the
    // guard's scene until it ends.
    class Run {
    public:
        Run(RunawayGuard& guard, double seconds);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        RunawayGuard* outer_;
    };

    // Opens the scene's account; what it holds is counted from here until the guard goes.
    RunawayGuard();
    ~RunawayGuard();
    RunawayGuard(const RunawayGuard&) = delete;
    RunawayGuard& operator=(const RunawayGuard&) = delete;

    // The line callback: aborts the context once the run has passed a limit.
    void Check(AngelScript::asIScriptContext* context);
    // The scene has come to hold more than the bound: the run ends at its next statement.
    void HeldPastBound();
    // Real seconds left of the run's limit; none (or less) once it has passed.
    double SecondsLeft() const;
    // The run's time ran out while the compile guard tried a text: the run ends here.
    void CompileRanOut() { trip_ = Trip::Compile; }
    // Whether an allocation past the bound may be refused (std::bad_alloc) rather than made:
    // only where the native function the script is calling is known to be safe against it.
    static bool MayRefuseAllocation();
    RunHeap::Account HeapAccount() const { return account_; }
    // Whether, and why, the guard aborted the latest run.
    bool Tripped() const { return trip_ != Trip::None; }
    Trip LatestTrip() const { return trip_; }
    // How long the latest run had gone on when the guard stopped it for its time.
    double TrippedAfterSeconds() const { return trippedAfter_.count(); }

private:
    void Arm(double seconds);
    void Stop(AngelScript::asIScriptContext* context, Trip trip);

    RunHeap::Account account_;
    std::chrono::nanoseconds start_{};
    std::chrono::duration<double> limit_{0.0};
    std::chrono::duration<double> trippedAfter_{0.0};
    Trip trip_ = Trip::None;
};

}  // namespace adv
