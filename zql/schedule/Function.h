#pragma once

#include <cstdint>

namespace zql::schedule {

class CProcess;

// Base of every task. The scheduler wraps a task in a CProcess and calls Update once for
// each phase bit the process subscribes to, in every pass, until the process is killed.
class CFunction {
public:
    CFunction() = default;
    CFunction(const CFunction&) = delete;
    CFunction& operator=(const CFunction&) = delete;

    // Once, right after the process is created (inside the creating call).
    virtual void OnStart() {}
    // Once, just before the scheduler deletes the task.
    virtual void OnEnd() {}
    // For each subscribed phase of each pass; phaseBit is 1 << phase.
    virtual void Update(std::uint32_t phaseBit) = 0;
    // Instead of Update while the process is suspended, or paused and pausable.
    virtual void UpdateSuspended(std::uint32_t /*phaseBit*/) {}
    // Free for tasks to use; the scheduler never calls them.
    virtual void SpareHookA() {}
    virtual void SpareHookB() {}
    virtual ~CFunction() = default;

    // The process that runs this task; a task ends itself with GetProcess()->Kill(1).
    CProcess* GetProcess() const { return process_; }

private:
    friend class CProcess;
    CProcess* process_ = nullptr;
};

}  // namespace zql::schedule
