#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingTask.h"

namespace zql::schedule::testing {

// Every test starts from a fresh root and leaves none behind.
class SchedulerTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteDaemon(); }

    CProcess* Spawn(const std::string& name, std::uint32_t mask, std::int32_t priority = 0, std::int32_t group = 0,
                    RecordingTask::Action onUpdate = {}) {
        return daemon->CreateProcess(name, std::make_unique<RecordingTask>(log, name, std::move(onUpdate)), mask,
                                     priority, group);
    }
    CProcess* SpawnChild(const std::string& name, CProcess* parent, std::uint32_t mask, std::int32_t priority = 0,
                         RecordingTask::Action onUpdate = {}) {
        return daemon->CreateChildProcess(std::make_unique<RecordingTask>(log, name, std::move(onUpdate)), parent,
                                          mask, priority);
    }
    // For group runs: counts passes into the timeline from inside the scheduler.
    void StartTicker() {
        daemon->CreateProcess("ticker", std::make_unique<Ticker>(log), kFrameBegin, INT32_MIN, 1);
    }
    // One pass driven by the test.
    void Pass(std::int32_t group = -1) {
        ++log.pass;
        context->RunPass(group);
    }
    // The processes in run-list order, by task name.
    std::vector<std::string> RunOrder() const;

    Timeline log;
    CSchedule* daemon = GetDaemon();
    ScheduleContext* context = daemon->Context();
};

// The run list is doubly linked, sorted by priority, and the priority table has exactly one
// slot per priority present, with the run's first and last process and its count.
::testing::AssertionResult RunListConsistent(const ScheduleContext& context);

}  // namespace zql::schedule::testing
