// One play frame of the in-stage scene (update and drawing of every body, the panel and the
// doll, rendered by the software renderer) on a busy map: per frame, and in percent of a
// 60 fps frame (the goal is at most 1 ms, 6 %). Measured on a made-up map full of
// bodies and on the busiest map of the sample data set that the build writes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "source/stage/GameWorld.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/MapBuilder.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

constexpr int kColumns = 32;
constexpr int kRows = 24;

// Platforms every third row full of walkers, fairies and stars, and Nelet walking to and fro
// between two walls on the floor, where nothing can end her try.
std::string WriteBusyMap() {
    std::vector<std::string> blocks(kRows, std::string(kColumns, '.'));
    std::vector<std::string> objects(kRows, std::string(kColumns, '.'));
    for (int row = 2; row < kRows - 3; row += 3) {
        for (int column = 0; column < kColumns; ++column) {
            blocks[std::size_t(row)][std::size_t(column)] = '#';
            const char body = column % 4 == 0 ? 'w' : column % 4 == 2 ? 's' : column % 8 == 1 ? 'f' : '.';
            objects[std::size_t(row - 1)][std::size_t(column)] = body;
        }
    }
    blocks[kRows - 1] = std::string(kColumns, '#');
    blocks[kRows - 2][0] = blocks[kRows - 2][kColumns - 1] = '#';
    blocks[kRows - 3][0] = blocks[kRows - 3][kColumns - 1] = '#';
    objects[kRows - 3][5] = 'N';
    MapBuilder(kColumns, kRows)
        .Legend('#', 2)
        .Legend('N', 11)
        .Legend('w', 20)
        .Legend('f', 71)
        .Legend('s', 100)
        .Draw(Layer::Block, blocks)
        .Draw(Layer::Object, objects)
        .TimeLimit(0)
        .Write("data/mainmap/busy.bin");
    return "data/mainmap/busy.bin";
}

// The mean time of `frames` frames that took `spent` in all, in percent of a 60 fps frame.
benchmark::Counter PercentOf60FpsFrame(std::chrono::steady_clock::duration spent, benchmark::IterationCount frames) {
    const double seconds = std::chrono::duration<double>(spent).count();
    return benchmark::Counter(frames > 0 ? 100.0 * seconds * 60.0 / static_cast<double>(frames) : 0.0);
}

// A new folder under the temporary folder, made the current folder while it lives and then
// removed: each run of the benchmark gets its own, so that runs side by side keep theirs.
class ScratchFolder {
public:
    ScratchFolder() : previous_(std::filesystem::current_path()) {
        std::string name = (std::filesystem::temp_directory_path() / "sornel_stage_bench_XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a scratch folder beside " + name);
        dir_ = name;
        std::filesystem::current_path(dir_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// Plays the map that writeMap makes, in a scratch folder of its own, one frame an iteration;
// the cursor wanders so that the doll's trail is drawn in full. The quads of the last frame.
template <class WriteMap>
std::size_t PlayWithWanderingCursor(benchmark::State& state, WriteMap writeMap) {
    const ScratchFolder scratch;
    scenetest::StageAssets::WriteFullSize(false);
    std::size_t quads = 0;
    {
        scenetest::SceneStepper stage(writeMap());
        stage.MoveTo(320, 200).SkipIntro();
        int frame = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            stage.MoveTo(200 + (frame % 200), 150 + (frame % 90));
            stage.Step();
            ++frame;
        }
        state.counters["percent_of_60fps_frame"] =
            PercentOf60FpsFrame(std::chrono::steady_clock::now() - start, state.iterations());
        quads = stage.Draws().size();
        double active = 0;
        for (const auto& enemy : GameWorld::enemies) active += enemy->active != 0 ? 1 : 0;
        state.counters["active_enemies"] = active;
    }
    return quads;
}

void BM_PlayFrame(benchmark::State& state) {
    state.counters["quads"] = static_cast<double>(PlayWithWanderingCursor(state, WriteBusyMap));
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// A 60 x 60 map whose top 40 rows are 2400 small doll blocks, with Nelet walking to and fro
// on a floor far below them: every frame the moving cursor's path is tested against every
// doll block, none of which stops it.
std::string WriteDollBlockMap() {
    constexpr int kSide = 60;
    std::vector<std::string> blocks(kSide, std::string(kSide, '.'));
    std::vector<std::string> objects(kSide, std::string(kSide, '.'));
    for (int row = 0; row < 40; ++row) blocks[std::size_t(row)] = std::string(kSide, 'd');
    blocks[kSide - 2] = std::string(kSide, '#');
    blocks[kSide - 3][0] = blocks[kSide - 3][kSide - 1] = '#';
    blocks[kSide - 4][0] = blocks[kSide - 4][kSide - 1] = '#';
    objects[kSide - 4][5] = 'N';
    MapBuilder(kSide, kSide)
        .Legend('#', 2)
        .Legend('d', 102)
        .Legend('N', 11)
        .Draw(Layer::Block, blocks)
        .Draw(Layer::Object, objects)
        .TimeLimit(0)
        .Write("data/mainmap/dolls.bin");
    return "data/mainmap/dolls.bin";
}

void BM_PlayFrameDollBlocks(benchmark::State& state) {
    PlayWithWanderingCursor(state, WriteDollBlockMap);
}
BENCHMARK(BM_PlayFrameDollBlocks)->Unit(benchmark::kMicrosecond);

// A 60 x 60 map of 15 bands four rows high: a ceiling of 56 blocks, two rows of 56 places for
// walkers and a full floor (1,740 blocks in all). The top band is Nelet's alone; the 1,568
// places of the others hold `walkers`, spread evenly, all walking and turning at once. The
// floors of those bands hold `extending` blocks that rise and sink in place of plain ones
// (every other cell for 420), spread evenly too: walkers fall through and are lifted back.
std::string WriteWalkerMap(int walkers, int extending = 0) {
    constexpr int kSide = 60;
    constexpr int kPlaces = 14 * 2 * 56;
    constexpr int kFloorPlaces = 14 * kSide;
    std::vector<std::string> blocks(kSide, std::string(kSide, '.'));
    std::vector<std::string> objects(kSide, std::string(kSide, '.'));
    int place = 0, placed = 0, floorPlace = 0, extendingPlaced = 0;
    for (int band = 0; band < 15; ++band) {
        const std::size_t top = std::size_t(band) * 4;
        blocks[top] = std::string(2, '.') + std::string(56, '#') + std::string(2, '.');
        blocks[top + 3] = std::string(kSide, '#');
        if (band == 0) continue;
        for (std::size_t column = 0; column < kSide; ++column, ++floorPlace) {
            if (static_cast<long long>(floorPlace) * extending / kFloorPlaces == extendingPlaced) {
                blocks[top + 3][column] = 'e';
                ++extendingPlaced;
            }
        }
        for (std::size_t row = top + 1; row <= top + 2; ++row) {
            for (std::size_t column = 2; column < 58; ++column, ++place) {
                if (static_cast<long long>(place) * walkers / kPlaces == placed) {
                    objects[row][column] = (column + row) % 2 == 0 ? 'w' : 'v';
                    ++placed;
                }
            }
        }
    }
    objects[1][5] = 'N';
    MapBuilder(kSide, kSide)
        .Legend('#', 2)
        .Legend('N', 11)
        .Legend('w', 20)
        .Legend('v', 24)
        .Legend('e', 41)
        .Draw(Layer::Block, blocks)
        .Draw(Layer::Object, objects)
        .TimeLimit(0)
        .Write("data/mainmap/walkers.bin");
    return "data/mainmap/walkers.bin";
}

// 400 walkers, then the most the editor lets such a map hold.
void BM_PlayFrameWalkers(benchmark::State& state) {
    const int walkers = int(state.range(0));
    state.counters["quads"] = static_cast<double>(
        PlayWithWanderingCursor(state, [walkers] { return WriteWalkerMap(walkers); }));
}
BENCHMARK(BM_PlayFrameWalkers)->Arg(400)->Arg(1568)->Unit(benchmark::kMicrosecond);

// The densest walker map with extending blocks in its floors (420: every other floor cell),
// which enemies must be tested against and which push the walkers on them.
void BM_PlayFrameWalkersExtendingBlocks(benchmark::State& state) {
    const int walkers = int(state.range(0)), extending = int(state.range(1));
    state.counters["quads"] = static_cast<double>(PlayWithWanderingCursor(
        state, [walkers, extending] { return WriteWalkerMap(walkers, extending); }));
}
BENCHMARK(BM_PlayFrameWalkersExtendingBlocks)->Args({1568, 420})->Unit(benchmark::kMicrosecond);

// The largest story map of the sample data set, played from a copy of the set's data; a try
// that ends starts again, outside the timing.
void BM_PlayFrameSampleMap(benchmark::State& state) {
    const std::string map = "data/mainmap/8-8.bin";
    const std::filesystem::path game = SORNEL_GAME_DIR;
    if (!std::filesystem::is_regular_file(game / map)) {
        state.SkipWithError("no sample data set beside the game");
        return;
    }
    const ScratchFolder scratch;
    std::filesystem::copy(game / "data", "data", std::filesystem::copy_options::recursive);
    {
        std::unique_ptr<scenetest::SceneStepper> stage;
        int frame = 0;
        std::chrono::steady_clock::duration played{};
        for (auto _ : state) {
            if (!stage || stage->Ended()) {
                state.PauseTiming();
                stage.reset();
                stage = std::make_unique<scenetest::SceneStepper>(map);
                stage->MoveTo(320, 200).SkipIntro();
                state.ResumeTiming();
            }
            const auto start = std::chrono::steady_clock::now();
            stage->MoveTo(200 + (frame % 200), 150 + (frame % 90));
            stage->Step();
            played += std::chrono::steady_clock::now() - start;
            ++frame;
        }
        state.counters["percent_of_60fps_frame"] = PercentOf60FpsFrame(played, state.iterations());
        if (stage && !stage->Ended()) state.counters["quads"] = static_cast<double>(stage->Draws().size());
    }
}
BENCHMARK(BM_PlayFrameSampleMap)->Unit(benchmark::kMicrosecond);

}  // namespace
