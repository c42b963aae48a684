/*
 * Helpers for scheduler tests: RunOrder names processes in run-list order ("?" for tasks that are
 * not RecordingTasks, such as Ticker), and RunListConsistent walks the list once, checking back
 * links and ascending priority while matching each run of equal priorities to the next
 * priority-table slot.
 */
#include "SchedulerFixture.h"

namespace zql::schedule::testing {

std::vector<std::string> SchedulerTest::RunOrder() const {
    std::vector<std::string> names;
    for (CProcess* p = context->FirstProcess(); p != nullptr; p = p->NextInRun()) {
        auto* task = dynamic_cast<RecordingTask*>(p->Task());
        names.push_back(task != nullptr ? task->Name() : "?");
    }
    return names;
}

::testing::AssertionResult RunListConsistent(const ScheduleContext& context) {
    const std::vector<PrioritySlot>& table = context.PriorityTable();
    std::size_t slot = 0;
    CProcess* prev = nullptr;
    for (CProcess* p = context.FirstProcess(); p != nullptr; prev = p, p = p->NextInRun()) {
        if (p->PrevInRun() != prev) return ::testing::AssertionFailure() << "broken back link";
        const bool opensRun = prev == nullptr || prev->Priority() != p->Priority();
        if (opensRun) {
            if (prev != nullptr && prev->Priority() > p->Priority())
                return ::testing::AssertionFailure() << "priority " << p->Priority() << " after " << prev->Priority();
            // Each run after the first moves on one slot, so slot indexes the run being walked.
            if (prev != nullptr) ++slot;
            if (slot >= table.size() || table[slot].priority != p->Priority() || table[slot].first != p)
                return ::testing::AssertionFailure() << "no slot opens the run of priority " << p->Priority();
        }
        const bool closesRun = p->NextInRun() == nullptr || p->NextInRun()->Priority() != p->Priority();
        if (closesRun) {
            std::int32_t count = 0;
            // Counts the run from its slot's first process up to p: for priorities 0, 0, 5 the
            // first slot needs count 2, the second count 1.
            for (CProcess* q = table[slot].first; q != p->NextInRun(); q = q->NextInRun()) ++count;
            if (table[slot].last != p || table[slot].count != count)
                return ::testing::AssertionFailure() << "slot of priority " << p->Priority() << " has wrong end or count";
        }
    }
    // An empty list needs an empty table; otherwise the table must hold exactly slot + 1 entries.
    const std::size_t used = context.FirstProcess() == nullptr ? 0 : slot + 1;
    if (used != table.size()) return ::testing::AssertionFailure() << table.size() << " slots for " << used << " priorities";
    return ::testing::AssertionSuccess();
}

}  // namespace zql::schedule::testing
