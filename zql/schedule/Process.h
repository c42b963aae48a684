#pragma once

#include <cstdint>
#include <memory>

namespace zql::schedule {

class CFunction;
class CSchedule;
class ScheduleContext;

// The run record of one task: when it runs (phase mask, priority, interval), which group it
// belongs to, and how it ends (kill delay). Processes are made by CSchedule::CreateProcess
// and CSchedule::CreateChildProcess and deleted by the scheduler after they are killed.
class CProcess {
public:
    static constexpr std::uint32_t kPausable = 0x01;
    static constexpr std::uint32_t kResident = 0x02;
    static constexpr std::uint32_t kStarted = 0x04;
    static constexpr std::uint32_t kDead = 0x08;
    static constexpr std::uint32_t kSuspendA = 0x10;
    static constexpr std::uint32_t kSuspendB = 0x20;
    static constexpr std::uint32_t kSuspendMask = kSuspendA | kSuspendB;

    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    // Marks the process and all its descendants dead (descendants queued first); a dead
    // process gets no update of any kind. Each end-of-pass flush counts the delay down and
    // deletes the process once it falls below zero: a kill with delay d in pass P deletes it
    // at the end of pass P + d (a kill between passes counts from the next pass). Killing a
    // dead process again can shorten its remaining delay, never lengthen it. A negative
    // delay counts as 0.
    void Kill(std::int32_t delay);

    CFunction* Task() const { return task_.get(); }
    ScheduleContext* Context() const { return context_; }

    std::uint32_t Flags() const { return flags_; }
    bool IsDead() const { return (flags_ & kDead) != 0; }
    bool IsResident() const { return (flags_ & kResident) != 0; }
    bool IsPausable() const { return (flags_ & kPausable) != 0; }
    bool IsSuspended() const { return (flags_ & kSuspendMask) != 0; }
    // Replaces the suspension bits (kSuspendA, kSuspendB); other bits are ignored.
    void SetSuspended(std::uint32_t bits) { flags_ = (flags_ & ~kSuspendMask) | (bits & kSuspendMask); }

    std::uint32_t PhaseMask() const { return phaseMask_; }
    std::int32_t Priority() const { return priority_; }
    // 0 runs in every pass; N > 0 only in passes whose pass counter is a multiple of N.
    // A negative interval counts as 0.
    std::int32_t Interval() const { return interval_; }
    void SetInterval(std::int32_t interval) { interval_ = interval > 0 ? interval : 0; }
    std::int32_t PassCounter() const { return passCounter_; }
    std::int32_t CreationCode() const { return creationCode_; }
    std::int32_t Group() const { return group_; }
    // Remaining passes before deletion; meaningful while dead.
    std::int32_t KillDelay() const { return killDelay_; }

    CProcess* Parent() const { return parent_; }
    CProcess* FirstChild() const { return firstChild_; }
    CProcess* LastChild() const { return lastChild_; }
    CProcess* NextSibling() const { return nextSibling_; }
    CProcess* PrevSibling() const { return prevSibling_; }
    CProcess* NextInRun() const { return nextRun_; }
    CProcess* PrevInRun() const { return prevRun_; }
    // The process queued after this one for deletion.
    CProcess* NextKilled() const { return nextKill_; }

private:
    friend class CSchedule;
    friend class ScheduleContext;

    CProcess(ScheduleContext* context, std::unique_ptr<CFunction> task, std::uint32_t phaseMask,
             std::int32_t priority);
    virtual ~CProcess();

    void KillDescendants(std::int32_t delay);
    // This process alone: mark dead and queue, or shorten the delay of a dead one.
    void KillSelf(std::int32_t delay);
    void AppendChild(CProcess* child);
    void RemoveChild(CProcess* child);

    std::unique_ptr<CFunction> task_;
    std::uint32_t flags_ = 0;
    std::uint32_t phaseMask_ = 0;
    std::int32_t priority_ = 0;
    std::int32_t interval_ = 0;
    std::int32_t passCounter_ = 0;
    ScheduleContext* context_ = nullptr;
    std::int32_t creationCode_ = 0;
    std::int32_t group_ = 0;
    std::int32_t killDelay_ = 0;

    CProcess* prevKill_ = nullptr;
    CProcess* nextKill_ = nullptr;

    CProcess* parent_ = nullptr;
    CProcess* firstChild_ = nullptr;
    CProcess* lastChild_ = nullptr;
    CProcess* nextSibling_ = nullptr;
    CProcess* prevSibling_ = nullptr;

    CProcess* prevRun_ = nullptr;
    CProcess* nextRun_ = nullptr;
};

}  // namespace zql::schedule
