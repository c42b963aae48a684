#pragma once
// Stops a script that never gives the frame back or piles up memory: every context of a host
// calls Check at each statement, and a run that has gone on longer than its limit of real time
// without suspending, or that finds the script engines holding more than their memory budget,
// is aborted. Only a runaway ever meets either limit, so neither decides anything for a script
// that behaves.

#include <chrono>
#include <cstdint>

namespace AngelScript {
class asIScriptContext;
}  // namespace AngelScript

namespace adv {

class RunawayGuard {
public:
    enum class Trip { None, Time, Memory };

    // A run starts now and may last `seconds`.
    void Arm(double seconds);
    // The line callback: aborts the context once the run has passed a limit.
    void Check(AngelScript::asIScriptContext* context);
    // Whether, and why, the guard aborted the latest run.
    bool Tripped() const { return trip_ != Trip::None; }
    Trip LatestTrip() const { return trip_; }
    // Whether it aborted any run since it was made.
    bool EverTripped() const { return everTripped_; }
    double LimitSeconds() const { return limit_.count(); }

private:
    void Stop(AngelScript::asIScriptContext* context, Trip trip);

    using Clock = std::chrono::steady_clock;
    Clock::time_point start_{};
    std::chrono::duration<double> limit_{0.0};
    std::uint32_t statements_ = 0;
    Trip trip_ = Trip::None;
    bool everTripped_ = false;
};

}  // namespace adv
