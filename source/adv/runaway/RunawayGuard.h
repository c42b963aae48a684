#pragma once
// Stops a script that never gives the frame back or piles up memory: every context of a host
// calls Check at each statement, and a run (everything a scene runs in one frame) that has gone
// on longer than its limit of real time is aborted; so is one whose scene holds more than
// RunHeap's bound (native and engine memory together, over all the scene's frames) or whose
// engine memory passes ScriptMemory's budget. What a scene allocates and frees again is not
// held, and the collector frees garbage at the pace it is made, so a heavy but finite scene
// meets no limit: only a runaway does.

#include "source/adv/memory/RunHeap.h"

#include <time.h>

#include <chrono>

namespace AngelScript {
class asIScriptContext;
}  // namespace AngelScript

namespace adv {

class RunawayGuard {
public:
    enum class Trip { None, Time, Memory, Held, Compile, Stack };

    // One run of a script (an execution, or a build running the global initialisers): it
    // starts now, may last `seconds`, and this thread's heap allocations are charged to the
    // guard's scene until it ends. A run begun inside another of the same guard (the scene's
    // end in its last frame) is part of it: it keeps the outer run's deadline, and only what
    // the inner run meets trips it.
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

    // The line callback: aborts the context once the run has passed a limit. Every statement of
    // every script pays for it, so it reads the clock and one flag, which is set whenever there
    // is more to look at (a run just begun, a bound or the budget passed, a trip).
    void Check(AngelScript::asIScriptContext* context) {
        if (attention_ || Now() >= deadline_) Attend(context);
    }
    // The scene has come to hold more than the bound: the run ends at its next statement.
    void HeldPastBound();
    // The scene's engine memory or all it holds may be past a limit: the next statement looks.
    // It may go back below before then (a block grown by copying), and the run goes on.
    void MayBePastBound() { attention_ = true; }
    // Real seconds left of the run's limit; none (or less) once it has passed.
    double SecondsLeft() const;
    // The run's time ran out while the compile guard tried a text: the run ends here.
    void CompileRanOut() {
        trip_ = Trip::Compile;
        attention_ = true;
    }
    // The script has caught so many exceptions in one call that the engine's stack would soon
    // break: the run ends now.
    void StackDrifted(AngelScript::asIScriptContext* context) {
        if (!Tripped()) Stop(context, Trip::Stack);
    }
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
    // The coarse monotonic clock reads in a few nanoseconds, without a system call, so every
    // statement looks at it: one slow statement (a sort of a large array, a scan of a long
    // string) cannot hide a thousand more behind it. Its few milliseconds of resolution are
    // nothing against the limit.
    static std::chrono::nanoseconds Now() {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
    static std::chrono::nanoseconds Nanoseconds(double seconds);
    void Arm(double seconds);
    void Join(double seconds);
    // Check's slower part: the trip, the bounds and the deadline looked at in full.
    void Attend(AngelScript::asIScriptContext* context);
    void Stop(AngelScript::asIScriptContext* context, Trip trip);

    RunHeap::Account account_;
    bool attention_ = true;
    std::chrono::nanoseconds start_{};
    std::chrono::nanoseconds deadline_{};
    std::chrono::duration<double> trippedAfter_{0.0};
    Trip trip_ = Trip::None;
};

}  // namespace adv
