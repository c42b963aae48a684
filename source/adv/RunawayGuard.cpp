#include "source/adv/RunawayGuard.h"

#include "source/adv/ScriptMemory.h"

#include <angelscript.h>

namespace adv {

namespace {

// The clock is read once every so many statements: a tight loop stays cheap.
constexpr std::uint32_t kStatementsPerLook = 1024;

}  // namespace

void RunawayGuard::Arm(double seconds) {
    start_ = Clock::now();
    limit_ = std::chrono::duration<double>(seconds);
    statements_ = 0;
    trip_ = Trip::None;
}

void RunawayGuard::Check(AngelScript::asIScriptContext* context) {
    if (Tripped()) return;
    // Counted bytes cost nothing to look at, so every statement does.
    if (ScriptMemory::InUse() > ScriptMemory::Budget) return Stop(context, Trip::Memory);
    if (++statements_ % kStatementsPerLook != 0) return;
    if (Clock::now() - start_ >= limit_) Stop(context, Trip::Time);
}

void RunawayGuard::Stop(AngelScript::asIScriptContext* context, Trip trip) {
    trip_ = trip;
    everTripped_ = true;
    context->Abort();
}

}  // namespace adv
