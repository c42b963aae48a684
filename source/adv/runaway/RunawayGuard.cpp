#include "source/adv/runaway/RunawayGuard.h"

#include "source/adv/memory/RunHeap.h"
#include "source/adv/memory/ScriptMemory.h"

#include <angelscript.h>

#include <algorithm>
#include <cstring>

namespace adv {

RunawayGuard::Run::Run(RunawayGuard& guard, double seconds) : outer_(RunHeap::ChargeTo(&guard)) {
    if (outer_ == &guard) {
        guard.Join(seconds);
    } else {
        guard.Arm(seconds);
    }
}

RunawayGuard::Run::~Run() { RunHeap::ChargeTo(outer_); }

RunawayGuard::RunawayGuard() : account_(RunHeap::Open()) {}

RunawayGuard::~RunawayGuard() { RunHeap::Close(account_); }

std::chrono::nanoseconds RunawayGuard::Nanoseconds(double seconds) {
    // A limit of centuries is no limit, and stays within the clock's range.
    constexpr double kLongest = 1e9;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(std::clamp(seconds, 0.0, kLongest)));
}

void RunawayGuard::Arm(double seconds) {
    start_ = Now();
    deadline_ = start_ + Nanoseconds(seconds);
    trip_ = Trip::None;
    attention_ = true;
}

void RunawayGuard::Join(double seconds) {
    deadline_ = std::min(deadline_, Now() + Nanoseconds(seconds));
    trip_ = Trip::None;
    attention_ = true;
}

void RunawayGuard::Attend(AngelScript::asIScriptContext* context) {
    // The scene came to hold more than the bound within the last statement (perhaps refused,
    // and caught by the script).
    if (Tripped()) {
        context->Abort();
        return;
    }
    if (RunHeap::EngineHeld(account_) > ScriptMemory::Budget) return Stop(context, Trip::Memory);
    if (RunHeap::Held(account_) > RunHeap::Bound) return Stop(context, Trip::Held);
    attention_ = false;
    // One native call (a search through a long text) may have run far past the limit.
    const std::chrono::nanoseconds now = Now();
    if (now >= deadline_) {
        trippedAfter_ = now - start_;
        Stop(context, Trip::Time);
    }
}

double RunawayGuard::SecondsLeft() const {
    return std::chrono::duration<double>(deadline_ - Now()).count();
}

void RunawayGuard::HeldPastBound() {
    attention_ = true;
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
    attention_ = true;
    context->Abort();
}

}  // namespace adv
