// Loads arbitrary bytes as a stage map (its own boss data file holds the same bytes): the load
// must build a player and only bodies that stand in the map's cells.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "source/stage/GameWorld.h"
#include "source/stage/Map.h"
#include "source/stage/View.h"

namespace {

void WriteFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

std::string scratch = "/tmp/sornel_mapload_XXXXXX";

void RemoveScratchFolder() {
    ::unlink((scratch + "/m.bin").c_str());
    ::unlink((scratch + "/m.dat").c_str());
    ::rmdir(scratch.c_str());
}

// A private folder of our own, made current once, as the program folder is; removed at exit.
bool EnterScratchFolder() {
    if (!::mkdtemp(scratch.data()) || ::chdir(scratch.c_str()) != 0) std::abort();
    std::atexit(RemoveScratchFolder);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool entered = EnterScratchFolder();
    (void)entered;
    WriteFile("m.bin", data, size);
    WriteFile("m.dat", data, size);

    GameWorld::ClearBodies();
    View.MapWidthPx = -1;  // no map's width: the loader sets it only for a map it reads
    CurrentStage::map = std::make_unique<CMap01_1>();
    CurrentStage::map->Load("m.bin");

    if (!GameWorld::player) std::abort();
    // What --stage takes for a map is one the loader reads.
    const std::span<const std::uint8_t> head(data, std::min(size, kStageMapBytes));
    if (IsStageMap(head) && View.MapWidthPx == -1) std::abort();
    const std::size_t cells = std::size_t(CMap01_1::kMaxCells) * CMap01_1::kMaxCells;
    if (GameWorld::objects.size() > 2 * cells) std::abort();  // one per large and block cell
    for (const auto& object : GameWorld::objects) {
        // Cells lie within 100 x 100; an extending block starts at the bottom of its cell.
        if (object->x < 0.0f || object->x > 3960.0f || object->y < 0.0f || object->y > 4000.0f)
            std::abort();
    }
    return 0;
}
