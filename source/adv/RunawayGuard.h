#pragma once
// Stops a script that never gives the frame back or piles up memory: every context of a host
// calls Check at each statement, and a run that has gone on longer than its limit of real time
// without suspending, or that finds the script engines holding more than their memory budget,
// is aborted; so is a run that makes native code allocate more than the bound of RunHeap. Only
// a runaway ever meets any of these limits, so none decides anything for a script that behaves.

#include <chrono>
#include <cstddef>

namespace AngelScript {
class asIScriptContext;
}  // namespace AngelScript

namespace adv {

class RunawayGuard {
public:
    enum class Trip { None, Time, Memory, Allocation };

    // One run of a script (an execution, or a build running the global initialisers): it
    // starts now, may last `seconds`, and this thread's heap allocations are charged to it
    // until it ends.
    class Run {
    public:
        Run(RunawayGuard& guard, double seconds);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        RunawayGuard* outer_;
    };

    // The line callback: aborts the context once the run has passed a limit.
    void Check(AngelScript::asIScriptContext* context);
    // Charges an allocation to the run. One that takes the run past RunHeap::Bound trips the
    // guard, which aborts the run at its next statement; false, refusing it, only when it
    // would take the run past half as much again.
    bool ChargeAllocation(std::size_t bytes);
    // Whether, and why, the guard aborted the latest run.
    bool Tripped() const { return trip_ != Trip::None; }
    Trip LatestTrip() const { return trip_; }
    // Whether it aborted any run since it was made.
    bool EverTripped() const { return everTripped_; }
    double LimitSeconds() const { return limit_.count(); }

private:
    void Arm(double seconds);
    void Stop(AngelScript::asIScriptContext* context, Trip trip);

    std::chrono::nanoseconds start_{};
    std::chrono::duration<double> limit_{0.0};
    std::size_t allocated_ = 0;
    Trip trip_ = Trip::None;
    bool everTripped_ = false;
};

}  // namespace adv
