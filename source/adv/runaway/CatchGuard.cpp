#include "source/adv/runaway/CatchGuard.h"

#include "source/adv/runaway/RunawayGuard.h"

#include <angelscript.h>

#include <algorithm>
#include <new>

using namespace AngelScript;

namespace adv {

namespace {

// The key under which a context keeps its guard.
const char kUserDataTag = 0;
const auto kUserDataKey = reinterpret_cast<asPWORD>(&kUserDataTag);

// At most what a call of `function` pushes on the stack: every argument, its object and a
// returned value's place counted as eight bytes.
std::size_t PushedBytes(const asIScriptFunction* function) {
    return function ? (function->GetParamCount() + 2) * sizeof(asQWORD) : 0;
}

}  // namespace

void CatchGuard::Watch(asIScriptContext* context, RunawayGuard& runaway, Lines lines, void* host) {
    context->SetLineCallback(asFUNCTION(lines), host, asCALL_CDECL);
    auto* guard = new (std::nothrow) CatchGuard(runaway, lines, host);
    if (!guard) return;
    context->GetEngine()->SetContextUserDataCleanupCallback(Release, kUserDataKey);
    context->SetUserData(guard, kUserDataKey);
    context->SetExceptionCallback(asFUNCTION(OnException), guard, asCALL_CDECL);
}

void CatchGuard::Release(asIScriptContext* context) {
    delete static_cast<CatchGuard*>(context->GetUserData(kUserDataKey));
}

bool CatchGuard::Charge(std::size_t depth) {
    if (charged_.size() <= depth) charged_.resize(depth + 1, 0);
    charged_[depth] += depth < pending_.size() ? pending_[depth] : 0;
    return charged_[depth] > kDriftLimit;
}

void CatchGuard::OnException(asIScriptContext* context, void* guard) {
    // An exception nothing catches ends the run, and with it every call's drift.
    if (!context->WillExceptionBeCaught()) return;
    auto* const self = static_cast<CatchGuard*>(guard);
    // A catch not yet settled (no statement ran since) is charged to every call it may be.
    bool past = false;
    for (std::size_t depth = 0; depth < self->pending_.size(); ++depth) past = self->Charge(depth) || past;
    // The call that catches this one has pushed the arguments of the call above it (a native
    // function's, for the topmost).
    const asUINT levels = context->GetCallstackSize();
    self->pending_.assign(levels, 0);
    for (asUINT level = 0; level < levels; ++level) {
        const asIScriptFunction* const callee = level == 0 ? context->GetSystemFunction() : context->GetFunction(level - 1);
        self->pending_[levels - 1 - level] = PushedBytes(callee);
    }
    if (past) {
        self->runaway_->StackDrifted(context);
        return;
    }
    context->SetLineCallback(asFUNCTION(OnLineWhileCharged), guard, asCALL_CDECL);
}

void CatchGuard::OnLineWhileCharged(asIScriptContext* context, void* guard) {
    auto* const self = static_cast<CatchGuard*>(guard);
    self->lines_(context, self->host_);
    const std::size_t levels = context->GetCallstackSize();
    if (levels == 0) return;
    // The first statement after a catch runs in the call that caught it.
    if (!self->pending_.empty()) {
        const bool past = self->Charge(levels - 1);
        self->pending_.clear();
        if (past) {
            self->runaway_->StackDrifted(context);
            return;
        }
    }
    // Calls deeper than the stack now stands have returned, and their drift with them.
    if (self->charged_.size() > levels) self->charged_.resize(levels);
    while (!self->charged_.empty() && self->charged_.back() == 0) self->charged_.pop_back();
    if (self->charged_.empty()) context->SetLineCallback(asFUNCTION(self->lines_), self->host_, asCALL_CDECL);
}

}  // namespace adv
