#include "source/adv/runaway/RunawayGuard.h"

#include "source/adv/memory/RunHeap.h"
#include "source/adv/memory/ScriptMemory.h"

#include <angelscript.h>

#include <time.h>

#include <cstring>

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
    // One native call (a search through a long text) may have run far past the limit.
    const std::chrono::duration<double> elapsed = Now() - start_;
    if (elapsed >= limit_) {
        trippedAfter_ = elapsed;
        Stop(context, Trip::Time);
    }
}

double RunawayGuard::SecondsLeft() const {
    return (limit_ - std::chrono::duration<double>(Now() - start_)).count();
}

void RunawayGuard::HeldPastBound() {
    if (Tripped()) return;
    trip_ = Trip::Held;
}

bool RunawayGuard::MayRefuseAllocation() {
    // A method of the script string type that hands back no new object: std::string keeps its
    // value when an allocation throws, and the engine turns the throw into a script exception.
    // A method that returns a string by value is building it in the engine's return slot: the
    // method destroys what it built as the throw unwinds, and the engine destroys the slot once
    // more; one that returns an array (split) would leave the half-built array behind.
    // Constructors are left out for the first reason.
    using namespace AngelScript;
    asIScriptContext* context = asGetActiveContext();
    asIScriptFunction* called = context ? context->GetSystemFunction() : nullptr;
    asITypeInfo* type = called ? called->GetObjectType() : nullptr;
    if (!type || std::strcmp(type->GetName(), "string") != 0) return false;
    asDWORD flags = 0;
    const int returned = called->GetReturnTypeId(&flags);
    // A new object, by value or by handle; a reference is to the string itself.
    const bool returnsNewObject = (returned & asTYPEID_MASK_OBJECT) != 0 && (flags & asTM_INOUTREF) == 0;
    if (returnsNewObject) return false;
    for (asUINT i = 0; i < type->GetMethodCount(); ++i) {
        if (type->GetMethodByIndex(i) == called) return true;
    }
    return false;
}

void RunawayGuard::Stop(AngelScript::asIScriptContext* context, Trip trip) {
    trip_ = trip;
    context->Abort();
}

}  // namespace adv
