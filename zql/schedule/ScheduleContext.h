#pragma once

#include <cstdint>
#include <vector>

namespace zql::schedule {

class CProcess;
class CSchedule;

// One priority in use: its run of processes in the run list and their count.
struct PrioritySlot {
    CProcess* first = nullptr;
    // The process of this priority that is followed in the run list by another priority or
    // by none.
    CProcess* last = nullptr;
    std::int32_t count = 0;
    std::int32_t priority = 0;
};

// The state that the root schedule owns and every schedule shares: the schedule list, the
// one run list of all processes (priority ascending, equal priorities in creation order),
// the priority table over it, the kill list, the pause switch and the current message.
class ScheduleContext {
public:
    explicit ScheduleContext(CSchedule* root);
    ScheduleContext(const ScheduleContext&) = delete;
    ScheduleContext& operator=(const ScheduleContext&) = delete;
    ~ScheduleContext();

    CSchedule* FirstSchedule() const { return firstSchedule_; }
    CSchedule* LastSchedule() const { return lastSchedule_; }

    // While on, pausable processes get UpdateSuspended in place of Update.
    bool PauseSwitch() const { return pauseSwitch_ != 0; }
    void SetPauseSwitch(bool on) { pauseSwitch_ = on ? 1 : 0; }

    // The message code that new processes take as their creation code: the broadcast's code,
    // and during a pass the creation code of the process being updated. -2 before any.
    std::int32_t CurrentMessage() const { return currentMessage_; }
    // The last broadcast's argument, cleared at the start of every pass. Bit 0 makes new
    // processes resident, bit 1 immune to the pause switch.
    std::int32_t BroadcastArgument() const { return broadcastArgument_; }

    CProcess* FirstProcess() const { return runHead_; }
    CProcess* FirstKilled() const { return killHead_; }
    CProcess* LastKilled() const { return killTail_; }
    const std::vector<PrioritySlot>& PriorityTable() const { return priorityTable_; }

    // One pass over every phase; `group` negative counts every non-resident process as a
    // member. Returns whether a member of the group was in the run list at any phase.
    bool RunPass(std::int32_t group);
    // Counts down every queued process in kill order; those whose delay falls below zero are
    // unlinked, get OnEnd and are deleted with their task. A process queued while the flush
    // runs (from an OnEnd) is reached by the same walk.
    void FlushKillList();

private:
    friend class CSchedule;
    friend class CProcess;

    void LinkProcess(CProcess* process);
    void UnlinkProcess(CProcess* process);
    PrioritySlot* FindPrioritySlot(std::int32_t priority);
    PrioritySlot& AddPrioritySlot(std::int32_t priority);
    void QueueKill(CProcess* process);
    // Kills every process with delay 0 and flushes, until none is left.
    void EndAllProcesses();

    CSchedule* firstSchedule_ = nullptr;
    CSchedule* lastSchedule_ = nullptr;
    std::uint8_t pauseSwitch_ = 0;
    std::int32_t currentMessage_ = -2;
    std::int32_t broadcastArgument_ = 0;
    CProcess* runHead_ = nullptr;
    CProcess* killHead_ = nullptr;
    CProcess* killTail_ = nullptr;
    std::vector<PrioritySlot> priorityTable_;
};

}  // namespace zql::schedule
