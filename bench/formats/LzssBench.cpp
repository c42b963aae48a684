// LZSS decode throughput on text-like and picture-like data, beside a plain memcpy of the same
// output in the same run (goal: 400 MB/s or more on text-like data).
#include "formats/Lzss.h"
#include "tools/pack/LzssEncoder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Packs each 4 MiB input once with the LZSS encoder, then times only its decode into a buffer
// sized beforehand; a memcpy of the same bytes gives the comparison. Text-like input repeats a
// small set of words, and picture-like input mixes zeroed blocks with smooth ramps. kSize is 4 <<
// 20 = 4,194,304 bytes, a multiple of 4, so the picture holds exactly 1,048,576 whole pixels.
constexpr std::size_t kSize = 4 << 20;

// Script-like text: words and punctuation drawn from a small vocabulary.
std::vector<std::uint8_t> TextLike() {
    static const char* const kWords[] = {"Nelet ", "Sorvin ", "walks ", "the ", "stage ", "and ", "finds ",
                                         "a ", "block ", "switch ", "door. ", "\r\n", "sprite.Draw(", "); ",
                                         "Sleep(0.5); ", "font_message ", "if (", ") {\r\n", "}\r\n"};
    // A fixed seed makes every run pack the same text, so the ratio counter stays the same from
    // run to run.
    std::mt19937 random(1);
    std::vector<std::uint8_t> data;
    while (data.size() < kSize) {
        const std::string_view word = kWords[random() % std::size(kWords)];
        data.insert(data.end(), word.begin(), word.end());
    }
    // The last word usually runs past kSize, so trimming keeps the input at exactly that size.
    data.resize(kSize);
    return data;
}

// 32-bit sheet pixels: flat regions, gradients and some noise, with transparent margins.
std::vector<std::uint8_t> PictureLike() {
    std::mt19937 random(2);
    std::vector<std::uint8_t> data(kSize);
    const std::size_t width = 1024;
    for (std::size_t i = 0; i < kSize / 4; ++i) {
        const std::size_t x = i % width;
        const std::size_t y = i / width;
        std::uint8_t* p = &data[i * 4];
        // Zeroes 64-pixel squares in a diagonal pattern: x=0,y=0 gives 0 and is zeroed, while
        // x=64,y=0 gives 1 and gets a ramp.
        if ((x / 64 + y / 64) % 3 == 0) {
            std::memset(p, 0, 4);
        } else {
            p[0] = static_cast<std::uint8_t>(x / 8);
            // Green alone gets 0 to 3 added, so neighbouring rows rarely repeat exactly.
            p[1] = static_cast<std::uint8_t>(y / 8 + (random() % 4));
            p[2] = static_cast<std::uint8_t>((x + y) / 16);
            p[3] = 0xFF;
        }
    }
    return data;
}

void Decode(benchmark::State& state, const std::vector<std::uint8_t>& data) {
    // Packing happens before the timed loop, so it adds nothing to the measured time.
    const std::vector<std::uint8_t> container = LzssPack(data);
    std::vector<std::uint8_t> out(data.size());
    for (auto _ : state) {
        const bool ok = LzssDecode(container, out);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.data());
    }
    // The check runs once, after timing, so it adds nothing to the measured loop.
    if (out != data) state.SkipWithError("decode differs from the input");
    // Counts decoded bytes, not packed ones, so MB/s compares directly with memcpy.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(container.size()) / static_cast<double>(data.size());
}

void Copy(benchmark::State& state, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out(data.size());
    for (auto _ : state) {
        std::memcpy(out.data(), data.data(), data.size());
        benchmark::DoNotOptimize(out.data());
        // Keeps the copy from being dropped as unused work.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_LzssDecodeText(benchmark::State& state) { Decode(state, TextLike()); }
void BM_MemcpyText(benchmark::State& state) { Copy(state, TextLike()); }
void BM_LzssDecodePicture(benchmark::State& state) { Decode(state, PictureLike()); }
void BM_MemcpyPicture(benchmark::State& state) { Copy(state, PictureLike()); }

}  // namespace

BENCHMARK(BM_LzssDecodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssDecodePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond);
