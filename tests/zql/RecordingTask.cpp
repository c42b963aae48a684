/*
 * Records each task callback into the shared Timeline, prefixed with its pass; Update logs first
 * and only then runs the optional per-test action, so events that action causes follow the update.
 */
#include "RecordingTask.h"

#include <bit>
#include <utility>

namespace zql::schedule::testing {

void Timeline::Add(const std::string& who, const std::string& what) {
    events.push_back("P" + std::to_string(pass) + " " + who + " " + what);
}

std::vector<std::string> Timeline::Take() { return std::exchange(events, {}); }

RecordingTask::RecordingTask(Timeline& log, std::string name, Action onUpdate)
    : log_(log), name_(std::move(name)), onUpdate_(std::move(onUpdate)) {}

RecordingTask::~RecordingTask() { log_.Add(name_, "deleted"); }

void RecordingTask::OnStart() {
    log_.Add(name_, GetProcess() != nullptr ? "start" : "start without process");
}

void RecordingTask::OnEnd() { log_.Add(name_, "end"); }

void RecordingTask::Update(std::uint32_t phaseBit) {
    // countr_zero turns the single phase bit into its index: kScene, 1 << 16, logs "u16".
    log_.Add(name_, "u" + std::to_string(std::countr_zero(phaseBit)));
    if (onUpdate_) onUpdate_(*this, phaseBit);
}

void RecordingTask::UpdateSuspended(std::uint32_t phaseBit) {
    log_.Add(name_, "s" + std::to_string(std::countr_zero(phaseBit)));
}

}  // namespace zql::schedule::testing
