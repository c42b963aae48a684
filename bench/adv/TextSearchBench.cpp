// The script string's search against the library's on one mebibyte of text: a three-byte
// needle that is absent, its bytes common in the text or absent from it, and the needle that
// all but matches everywhere (the case a naive search takes the square of).

#include "source/adv/types/TextSearch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kTextBytes = std::size_t{1} << 20;

// Lower-case letters from a fixed sequence, with no "zzq" in them.
const std::string& Letters() {
    static const std::string text = [] {
        std::string made(kTextBytes, 'a');
        std::uint32_t state = 12345;
        for (char& c : made) {
            state = state * 1664525u + 1013904223u;
            c = static_cast<char>('a' + (state >> 16) % 26);
        }
        for (std::size_t at = made.find("zzq"); at != std::string::npos; at = made.find("zzq", at)) made[at + 2] = 'a';
        return made;
    }();
    return text;
}

// The needle's bytes common in the text ("zzq"), or absent from it ("#!@").
std::string_view Needle(const benchmark::State& state) { return state.range(0) == 0 ? "zzq" : "#!@"; }

void Checked(benchmark::State& state, std::size_t found) {
    if (found != std::string::npos) state.SkipWithError("the needle was found");
}

void BM_FindAbsentNeedle(benchmark::State& state) {
    const std::string_view text = Letters();
    const std::string_view needle = Needle(state);
    for (auto _ : state) {
        const std::size_t found = adv::FindFirst(text, needle, 0);
        benchmark::DoNotOptimize(found);
        Checked(state, found);
    }
}
BENCHMARK(BM_FindAbsentNeedle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LibraryFindAbsentNeedle(benchmark::State& state) {
    const std::string& text = Letters();
    const std::string needle(Needle(state));
    for (auto _ : state) {
        const std::size_t found = text.find(needle);
        benchmark::DoNotOptimize(found);
        Checked(state, found);
    }
}
BENCHMARK(BM_LibraryFindAbsentNeedle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MemmemAbsentNeedle(benchmark::State& state) {
    const std::string& text = Letters();
    const std::string_view needle = Needle(state);
    for (auto _ : state) {
        const void* found = memmem(text.data(), text.size(), needle.data(), needle.size());
        benchmark::DoNotOptimize(found);
        Checked(state, found ? 0 : std::string::npos);
    }
}
BENCHMARK(BM_MemmemAbsentNeedle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A mebibyte of 'a' and a needle of 4,096 'a' ending in 'b': still linear.
void BM_FindNearMatchEverywhere(benchmark::State& state) {
    const std::string text(kTextBytes, 'a');
    const std::string needle = std::string(4095, 'a') + 'b';
    for (auto _ : state) {
        const std::size_t found = adv::FindFirst(text, needle, 0);
        benchmark::DoNotOptimize(found);
        Checked(state, found);
    }
}
BENCHMARK(BM_FindNearMatchEverywhere)->Unit(benchmark::kMicrosecond);

}  // namespace
