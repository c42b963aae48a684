#include "source/adv/RunawayGuard.h"

#include "source/adv/RunHeap.h"
#include "source/adv/ScriptMemory.h"

#include <angelscript.h>

#include <time.h>

namespace adv {

namespace {

// The coarse monotonic clock reads in a few nanoseconds, without a system call, so every
// statement looks at it: one slow statement (a sort of a large array, a scan of a long string)
// cannot hide a thousand more behind it. Its few milliseconds of resolution are nothing against
// the limit.
std::chrono::nanoseconds Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

RunawayGuard::Run::Run(RunawayGuard& guard, double seconds) : outer_(RunHeap::ChargeTo(&guard)) { guard.Arm(seconds); }

RunawayGuard::Run::~Run() { RunHeap::ChargeTo(outer_); }

void RunawayGuard::Arm(double seconds) {
    start_ = Now();
    limit_ = std::chrono::duration<double>(seconds);
    allocated_ = 0;
    trip_ = Trip::None;
}

void RunawayGuard::Check(AngelScript::asIScriptContext* context) {
    // A refused allocation has thrown without aborting; this ends a script that caught it.
    if (Tripped()) {
        context->Abort();
        return;
    }
    if (ScriptMemory::InUse() > ScriptMemory::Budget) return Stop(context, Trip::Memory);
    if (Now() - start_ >= limit_) Stop(context, Trip::Time);
}

bool RunawayGuard::ChargeAllocation(std::size_t bytes) {
    // Once tripped, the run ends at its next statement; what is allocated until then (the
    // unwinding, the engine's report of the exception) is let through, since a refusal there
    // would reach host code that does not expect one.
    if (Tripped()) return true;
    if (bytes > RunHeap::Bound - allocated_) {
        trip_ = Trip::Allocation;
        everTripped_ = true;
        return false;
    }
    allocated_ += bytes;
    return true;
}

void RunawayGuard::Stop(AngelScript::asIScriptContext* context, Trip trip) {
    trip_ = trip;
    everTripped_ = true;
    context->Abort();
}

}  // namespace adv
