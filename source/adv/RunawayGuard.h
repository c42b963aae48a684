#pragma once
// Stops a script that never gives the frame back: every context of a host calls Check at each
// statement, and a run that has gone on longer than its limit of real time without suspending
// is aborted. Only a runaway ever meets the limit, so the clock decides nothing for a script
// that suspends as it should.

#include <chrono>
#include <cstdint>

namespace AngelScript {
class asIScriptContext;
}  // namespace AngelScript

namespace adv {

class RunawayGuard {
public:
    // A run starts now and may last `seconds`.
    void Arm(double seconds);
    // The line callback: aborts the context once the run has passed its limit.
    void Check(AngelScript::asIScriptContext* context);
    // Whether the guard aborted the latest run.
    bool Tripped() const { return tripped_; }
    double LimitSeconds() const { return limit_.count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_{};
    std::chrono::duration<double> limit_{0.0};
    std::uint32_t statements_ = 0;
    bool tripped_ = false;
};

}  // namespace adv
