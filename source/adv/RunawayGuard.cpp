#include "source/adv/RunawayGuard.h"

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
    tripped_ = false;
}

void RunawayGuard::Check(AngelScript::asIScriptContext* context) {
    if (++statements_ % kStatementsPerLook != 0 || tripped_) return;
    if (Clock::now() - start_ < limit_) return;
    tripped_ = true;
    context->Abort();
}

}  // namespace adv
