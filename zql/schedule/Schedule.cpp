/*
 * Keeps a list of schedules that share one ScheduleContext, and creates and ends their processes.
 * A schedule made without a parent owns the context; one made with a parent is appended to that
 * context's list. Broadcast stores a message and an argument in the context, and processes created
 * afterwards take their creation code, default group and flags from these. FindSchedule searches
 * the daemon's list.
 */
#include "zql/schedule/Schedule.h"

#include "zql/schedule/NameHash.h"

namespace zql::schedule {

namespace {

CSchedule* g_daemon = nullptr;

}  // namespace

CSchedule::CSchedule(std::string name, CSchedule* parent, MessageCallback callback)
    : parent_(parent), name_(std::move(name)), nameHash_(schedule::NameHash(name_)), callback_(std::move(callback)) {
    if (parent_ == nullptr) {
        ownedContext_ = std::make_unique<ScheduleContext>(this);
        context_ = ownedContext_.get();
        return;
    }
    context_ = parent_->context_;
    // Appends the module at the tail of the shared context's schedule list.
    context_->lastSchedule_->next_ = this;
    context_->lastSchedule_ = this;
}

CSchedule::~CSchedule() {
    if (ownedContext_ == nullptr) {
        // A module leaves the list.
        CSchedule* prev = nullptr;
        for (CSchedule* s = context_->firstSchedule_; s != this; s = s->next_) prev = s;
        (prev != nullptr ? prev->next_ : context_->firstSchedule_) = next_;
        if (context_->lastSchedule_ == this) context_->lastSchedule_ = prev;
        return;
    }
    while (next_ != nullptr) delete next_;
    context_->EndAllProcesses();
}

void CSchedule::Broadcast(std::int32_t message, std::int32_t argument) {
    context_->currentMessage_ = message;
    context_->broadcastArgument_ = argument;
    for (CSchedule* s = context_->firstSchedule_; s != nullptr; s = s->next_) {
        if (s->callback_) s->callback_(message);
    }
}

CProcess* CSchedule::CreateProcess(std::string_view /*name*/, std::unique_ptr<CFunction> task,
                                   std::uint32_t phaseMask, std::int32_t priority, std::int32_t group) {
    return Create(std::move(task), nullptr, phaseMask, priority, group);
}

CProcess* CSchedule::CreateChildProcess(std::unique_ptr<CFunction> task, CProcess* parent, std::uint32_t phaseMask,
                                        std::int32_t priority) {
    // A child of a dead parent never starts. Its task gets OnEnd without OnStart and is deleted
    // when the pointer goes out of scope, and the caller gets null.
    if (task != nullptr && parent != nullptr && parent->IsDead()) {
        task->OnEnd();
        return nullptr;
    }
    return Create(std::move(task), parent, phaseMask, priority, 0);
}

CProcess* CSchedule::Create(std::unique_ptr<CFunction> task, CProcess* parent, std::uint32_t phaseMask,
                            std::int32_t priority, std::int32_t group) {
    if (task == nullptr) return nullptr;
    auto* process = new CProcess(context_, std::move(task), phaseMask, priority);
    context_->LinkProcess(process);
    if (parent != nullptr) parent->AppendChild(process);

    process->creationCode_ = context_->currentMessage_;
    // Example: after Broadcast(5, 3), group 0 gives creation code 5 and group 5. Argument bit 0
    // makes the process resident, and bit 1 leaves it not pausable. Group 1 is always resident.
    process->group_ = group != 0 ? group : process->creationCode_;
    const std::int32_t argument = context_->broadcastArgument_;
    if (process->group_ == 1 || (argument & 1) != 0) process->flags_ |= CProcess::kResident;
    if ((argument & 2) == 0) process->flags_ |= CProcess::kPausable;

    // OnStart runs after the process is linked, parented and flagged, so the task can already use
    // GetProcess. kStarted is set only after OnStart returns.
    process->task_->OnStart();
    process->flags_ |= CProcess::kStarted;
    return process;
}

void CSchedule::RunGroup(std::int32_t group) {
    while (context_->RunPass(group)) {
    }
    KillGroup(group, false);
}

void CSchedule::KillGroup(std::int32_t group, bool residentsToo) {
    for (CProcess* p = context_->runHead_; p != nullptr; p = p->nextRun_) {
        // Only top-level processes are killed here, and Kill takes their descendants with them. A
        // negative group matches every group.
        if (p->parent_ != nullptr) continue;
        if (group >= 0 && p->group_ != group) continue;
        if (p->IsResident() && !residentsToo) continue;
        p->Kill(1);
    }
}

CSchedule* GetDaemon() {
    if (g_daemon == nullptr) g_daemon = new CSchedule("daemon", nullptr, nullptr);
    return g_daemon;
}

void DeleteDaemon() {
    // The root stays findable while its processes end, so an OnEnd never makes a new one.
    delete g_daemon;
    g_daemon = nullptr;
}

CSchedule* FindSchedule(std::string_view name) {
    if (g_daemon == nullptr) return nullptr;
    const std::int32_t hash = NameHash(name);
    for (CSchedule* s = g_daemon->Context()->FirstSchedule(); s != nullptr; s = s->Next()) {
        // The hash filters cheaply, but different names can share a hash, so the name itself
        // decides.
        if (s->NameHash() == hash && s->Name() == name) return s;
    }
    return nullptr;
}

}  // namespace zql::schedule
