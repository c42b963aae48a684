#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zql/schedule/Function.h"
#include "zql/schedule/Process.h"
#include "zql/schedule/ScheduleContext.h"

namespace zql::schedule {

// Called with the message code of every broadcast; its result is ignored.
using MessageCallback = std::function<std::int32_t(std::int32_t message)>;

// A named entry point of a module. The root schedule ("daemon", see GetDaemon) owns the
// shared ScheduleContext; every other schedule is a module under it, created with `new`
// and owned by the root from then on (the root deletes it; deleting it earlier just takes
// it off the schedule list). Which schedule a process is created on makes no difference:
// all processes live in the one shared run list.
class CSchedule {
public:
    // Without a parent the schedule becomes a root with a fresh context; with one it joins
    // the parent's context at the end of the schedule list.
    CSchedule(std::string name, CSchedule* parent, MessageCallback callback);
    CSchedule(const CSchedule&) = delete;
    CSchedule& operator=(const CSchedule&) = delete;
    // A root deletes its modules in list order, ends every process (OnEnd for each,
    // descendants first) and frees the context.
    virtual ~CSchedule();

    const std::string& Name() const { return name_; }
    std::int32_t NameHash() const { return nameHash_; }
    CSchedule* Parent() const { return parent_; }
    CSchedule* Next() const { return next_; }
    ScheduleContext* Context() const { return context_; }

    // Sets the context's current message and broadcast argument (both stay afterwards) and
    // calls every schedule's callback in list order with the message.
    void Broadcast(std::int32_t message, std::int32_t argument);

    // Wraps the task in a process of the current message (group: `group`, or the message
    // when that is 0), links it into the run list, calls OnStart and returns it. The name
    // is not kept. A null task creates nothing and returns null.
    CProcess* CreateProcess(std::string_view name, std::unique_ptr<CFunction> task, std::uint32_t phaseMask,
                            std::int32_t priority, std::int32_t group);
    // As CreateProcess, as the parent's last child, in the group of the current message.
    // For a dead parent the task gets OnEnd, is deleted, and the result is null.
    CProcess* CreateChildProcess(std::unique_ptr<CFunction> task, CProcess* parent, std::uint32_t phaseMask,
                                 std::int32_t priority);

    // Runs passes until one pass sees no non-resident process created under `group`
    // (negative: none at all), then kills the group's remaining top-level processes. Always
    // runs at least one pass. Passes are not re-entrant: no task may run one from its update.
    void RunGroup(std::int32_t group);
    // Kills with delay 1 every top-level process of the group (every one when `group` is
    // negative); resident ones only when `residentsToo` is set.
    void KillGroup(std::int32_t group, bool residentsToo);

private:
    CProcess* Create(std::unique_ptr<CFunction> task, CProcess* parent, std::uint32_t phaseMask,
                     std::int32_t priority, std::int32_t group);

    CSchedule* parent_ = nullptr;
    std::string name_;
    std::int32_t nameHash_ = 0;
    MessageCallback callback_;
    ScheduleContext* context_ = nullptr;
    CSchedule* next_ = nullptr;
    std::unique_ptr<ScheduleContext> ownedContext_;  // the root's only
};

// The root schedule "daemon", created on the first call.
CSchedule* GetDaemon();
// Deletes the root and forgets it; does nothing when there is none.
void DeleteDaemon();
// The schedule of that exact (case-sensitive) name under the root; null when there is none
// or no root.
CSchedule* FindSchedule(std::string_view name);

}  // namespace zql::schedule
