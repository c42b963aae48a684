#include "zql/schedule/Process.h"

#include <algorithm>
#include <vector>

#include "zql/schedule/Function.h"
#include "zql/schedule/ScheduleContext.h"

namespace zql::schedule {

CProcess::CProcess(ScheduleContext* context, std::unique_ptr<CFunction> task, std::uint32_t phaseMask,
                   std::int32_t priority)
    : task_(std::move(task)), phaseMask_(phaseMask), priority_(priority), context_(context) {
    task_->process_ = this;
}

CProcess::~CProcess() = default;

void CProcess::Kill(std::int32_t delay) {
    // A negative delay ends the process at the same flush as 0 does.
    delay = std::max(delay, 0);
    KillDescendants(delay);
    KillSelf(delay);
}

void CProcess::KillDescendants(std::int32_t delay) {
    if (firstChild_ == nullptr) return;
    // Depth first: a child's own descendants, then its later siblings the same way, then the
    // child itself. That is the post-order of the tree seen as first-child / next-sibling
    // links, built here without recursion as the reverse of a (node, sibling, child)
    // pre-order, so a long sibling chain cannot exhaust the stack.
    std::vector<CProcess*> order;
    std::vector<CProcess*> pending{firstChild_};
    while (!pending.empty()) {
        CProcess* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        if (node->firstChild_ != nullptr) pending.push_back(node->firstChild_);
        if (node->nextSibling_ != nullptr) pending.push_back(node->nextSibling_);
    }
    std::for_each(order.rbegin(), order.rend(), [delay](CProcess* p) { p->KillSelf(delay); });
}

void CProcess::KillSelf(std::int32_t delay) {
    if (IsDead()) {
        killDelay_ = std::min(killDelay_, delay);
        return;
    }
    flags_ |= kDead;
    killDelay_ = delay;
    context_->QueueKill(this);
}

void CProcess::AppendChild(CProcess* child) {
    child->parent_ = this;
    child->prevSibling_ = lastChild_;
    child->nextSibling_ = nullptr;
    if (lastChild_ != nullptr) {
        lastChild_->nextSibling_ = child;
    } else {
        firstChild_ = child;
    }
    lastChild_ = child;
}

void CProcess::RemoveChild(CProcess* child) {
    if (child->prevSibling_ != nullptr) {
        child->prevSibling_->nextSibling_ = child->nextSibling_;
    } else {
        firstChild_ = child->nextSibling_;
    }
    if (child->nextSibling_ != nullptr) {
        child->nextSibling_->prevSibling_ = child->prevSibling_;
    } else {
        lastChild_ = child->prevSibling_;
    }
    child->parent_ = child->prevSibling_ = child->nextSibling_ = nullptr;
}

}  // namespace zql::schedule
