#include "zql/schedule/ScheduleContext.h"

#include <algorithm>

#include "zql/schedule/Function.h"
#include "zql/schedule/Process.h"

namespace zql::schedule {

namespace {

bool SlotBelow(const PrioritySlot& slot, std::int32_t priority) { return slot.priority < priority; }

}  // namespace

ScheduleContext::ScheduleContext(CSchedule* root) : firstSchedule_(root), lastSchedule_(root) {
    priorityTable_.reserve(32);
}

ScheduleContext::~ScheduleContext() = default;

PrioritySlot* ScheduleContext::FindPrioritySlot(std::int32_t priority) {
    auto it = std::lower_bound(priorityTable_.begin(), priorityTable_.end(), priority, SlotBelow);
    return it != priorityTable_.end() && it->priority == priority ? &*it : nullptr;
}

PrioritySlot& ScheduleContext::AddPrioritySlot(std::int32_t priority) {
    // Inserting at the lower bound keeps the table sorted without a full sort.
    auto it = std::lower_bound(priorityTable_.begin(), priorityTable_.end(), priority, SlotBelow);
    return *priorityTable_.insert(it, PrioritySlot{nullptr, nullptr, 0, priority});
}

void ScheduleContext::LinkProcess(CProcess* process) {
    PrioritySlot* slot = FindPrioritySlot(process->priority_);
    if (slot == nullptr) slot = &AddPrioritySlot(process->priority_);

    CProcess* before = slot->last;
    if (before == nullptr && slot != priorityTable_.data()) {
        // A new priority goes after the last process of the next lower priority present.
        before = (slot - 1)->last;
    }
    process->prevRun_ = before;
    process->nextRun_ = before != nullptr ? before->nextRun_ : runHead_;
    if (process->nextRun_ != nullptr) process->nextRun_->prevRun_ = process;
    if (before != nullptr) {
        before->nextRun_ = process;
    } else {
        runHead_ = process;
    }

    if (slot->count == 0) slot->first = process;
    slot->last = process;
    ++slot->count;
}

void ScheduleContext::UnlinkProcess(CProcess* process) {
    // Only dead processes are unlinked, and every dead one is queued.
    (process->prevKill_ != nullptr ? process->prevKill_->nextKill_ : killHead_) = process->nextKill_;
    (process->nextKill_ != nullptr ? process->nextKill_->prevKill_ : killTail_) = process->prevKill_;
    process->prevKill_ = process->nextKill_ = nullptr;

    PrioritySlot* slot = FindPrioritySlot(process->priority_);
    if (--slot->count == 0) {
        priorityTable_.erase(priorityTable_.begin() + (slot - priorityTable_.data()));
    } else {
        // Equal priorities are contiguous, so the neighbours inherit the slot's ends.
        if (slot->first == process) slot->first = process->nextRun_;
        if (slot->last == process) slot->last = process->prevRun_;
    }

    (process->prevRun_ != nullptr ? process->prevRun_->nextRun_ : runHead_) = process->nextRun_;
    if (process->nextRun_ != nullptr) process->nextRun_->prevRun_ = process->prevRun_;
    process->prevRun_ = process->nextRun_ = nullptr;

    if (process->parent_ != nullptr) process->parent_->RemoveChild(process);
}

void ScheduleContext::QueueKill(CProcess* process) {
    process->prevKill_ = killTail_;
    process->nextKill_ = nullptr;
    (killTail_ != nullptr ? killTail_->nextKill_ : killHead_) = process;
    killTail_ = process;
}

bool ScheduleContext::RunPass(std::int32_t group) {
    broadcastArgument_ = 0;
    const bool paused = pauseSwitch_ != 0;
    for (CProcess* p = runHead_; p != nullptr; p = p->nextRun_) {
        // Wraps instead of overflowing after 2^31 passes.
        p->passCounter_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(p->passCounter_) + 1u);
    }

    bool counted = false;
    for (int phase = 0; phase < 32; ++phase) {
        const std::uint32_t bit = 1u << phase;
        // The successor is read after the update, so a process linked right behind the
        // one being updated runs in this same sweep.
        for (CProcess* p = runHead_; p != nullptr; p = p->nextRun_) {
            // A dead process still in the list keeps its group alive.
            if (!p->IsResident() && (group < 0 || p->creationCode_ == group)) counted = true;
            if ((p->phaseMask_ & bit) == 0 || p->IsDead()) continue;
            if (p->interval_ > 0 && p->passCounter_ % p->interval_ != 0) continue;
            currentMessage_ = p->creationCode_;
            if (p->IsSuspended() || (paused && p->IsPausable())) {
                p->task_->UpdateSuspended(bit);
            } else {
                p->task_->Update(bit);
            }
        }
    }

    FlushKillList();
    return counted;
}

void ScheduleContext::FlushKillList() {
    // The walk goes on past the tail it started with: a kill made by an OnEnd is appended and
    // counted down in this same flush. Only the flush removes entries, so the last process
    // that stayed queued still leads to whatever follows the one just ended.
    CProcess* kept = nullptr;
    CProcess* p = killHead_;
    while (p != nullptr) {
        if (--p->killDelay_ >= 0) {
            kept = p;
        } else {
            UnlinkProcess(p);
            p->task_->OnEnd();
            p->task_.reset();
            delete p;
        }
        p = kept != nullptr ? kept->nextKill_ : killHead_;
    }
}

void ScheduleContext::EndAllProcesses() {
    // An OnEnd may create processes of its own; they are ended too.
    while (runHead_ != nullptr) {
        for (CProcess* p = runHead_; p != nullptr; p = p->nextRun_) p->Kill(0);
        FlushKillList();
    }
}

}  // namespace zql::schedule
