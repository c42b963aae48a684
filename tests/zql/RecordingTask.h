#pragma once
// A task that writes every call it gets into a shared timeline, so tests can compare whole
// timelines: "P2 A u16" is task A's Update in phase 16 of pass 2, "P3 A end" its OnEnd
// during pass 3's flush.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zql/schedule/Schedule.h"

namespace zql::schedule::testing {

inline constexpr std::uint32_t kFrameBegin = 1u << 0;
inline constexpr std::uint32_t kScene = 1u << 16;
inline constexpr std::uint32_t kFrameEnd = 1u << 31;

struct Timeline {
    int pass = 0;  // advanced by the test, or by a Ticker
    std::vector<std::string> events;

    void Add(const std::string& who, const std::string& what);
    // The events written since the last call.
    std::vector<std::string> Take();
};

class RecordingTask : public CFunction {
public:
    using Action = std::function<void(RecordingTask& self, std::uint32_t phaseBit)>;

    RecordingTask(Timeline& log, std::string name, Action onUpdate = {});
    ~RecordingTask() override;

    void OnStart() override;
    void OnEnd() override;
    void Update(std::uint32_t phaseBit) override;
    void UpdateSuspended(std::uint32_t phaseBit) override;

    const std::string& Name() const { return name_; }

private:
    Timeline& log_;
    std::string name_;
    Action onUpdate_;
};

// Counts passes into a timeline: resident (group 1), first in the run list, phase 0 only.
class Ticker : public CFunction {
public:
    explicit Ticker(Timeline& log) : log_(log) {}
    void Update(std::uint32_t) override { ++log_.pass; }

private:
    Timeline& log_;
};

}  // namespace zql::schedule::testing
