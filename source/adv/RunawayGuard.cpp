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

RunawayGuard::RunawayGuard() : account_(RunHeap::Open()) {}

RunawayGuard::~RunawayGuard() { RunHeap::Close(account_); }

void RunawayGuard::Arm(double seconds) {
    start_ = Now();
    limit_ = std::chrono::duration<double>(seconds);
    trip_ = Trip::None;
}

void RunawayGuard::Check(AngelScript::asIScriptContext* context) {
    // The scene came to hold more than the bound within the last statement (perhaps refused,
    // and caught by the script).
    if (Tripped()) {
        context->Abort();
        return;
    }
    if (RunHeap::EngineHeld(account_) > ScriptMemory::Budget) return Stop(context, Trip::Memory);
    if (RunHeap::Held(account_) > RunHeap::Bound) return Stop(context, Trip::Held);
    if (Now() - start_ >= limit_) Stop(context, Trip::Time);
}

void RunawayGuard::HeldPastBound() {
    if (Tripped()) return;
    trip_ = Trip::Held;
    everTripped_ = true;
}

void RunawayGuard::Stop(AngelScript::asIScriptContext* context, Trip trip) {
    trip_ = trip;
    everTripped_ = true;
    context->Abort();
}

}  // namespace adv
