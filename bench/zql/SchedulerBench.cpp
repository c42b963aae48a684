// Scheduler costs per process: one pass over a full run list, and a process's whole life
// (link into the sorted run list, start, kill, unlink in the flush).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "zql/schedule/Schedule.h"

namespace {

using zql::schedule::CFunction;
using zql::schedule::CSchedule;

class CountingTask : public CFunction {
public:
    explicit CountingTask(std::uint64_t& updates) : updates_(updates) {}
    void Update(std::uint32_t phaseBit) override { updates_ += phaseBit != 0; }

private:
    std::uint64_t& updates_;
};

// The game's masks: frame begin and end, or the scene phase.
constexpr std::uint32_t kFrameMask = (1u << 0) | (1u << 31);
constexpr std::uint32_t kSceneMask = 1u << 16;

void BM_SchedulerPass(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto priorities = static_cast<int>(state.range(1));
    std::uint64_t updates = 0;
    CSchedule root("bench", nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        root.CreateProcess("", std::make_unique<CountingTask>(updates), i % 2 == 0 ? kFrameMask : kSceneMask,
                           i % priorities, 0);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(root.Context()->RunPass(-1));
    }
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SchedulerPass)->Args({10000, 1})->Args({10000, 64});

void BM_ProcessLifetime(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto priorities = static_cast<int>(state.range(1));
    std::uint64_t updates = 0;
    CSchedule root("bench", nullptr, nullptr);
    for (auto _ : state) {
        // Priorities interleaved so every insert lands inside the list, not at its end.
        for (int i = 0; i < count; ++i) {
            root.CreateProcess("", std::make_unique<CountingTask>(updates), kSceneMask, (i * 7) % priorities, 0)
                ->Kill(0);
        }
        root.Context()->FlushKillList();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ProcessLifetime)->Args({10000, 1})->Args({10000, 64});

}  // namespace
