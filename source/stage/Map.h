#pragma once
// The running stage's map object and its loader.

#include <cstdint>
#include <memory>
#include <string>

#include "formats/mapfile/MapFile.h"

class CBaseMap {
public:
    virtual ~CBaseMap() = default;
    virtual void Load(const std::string& path) = 0;
};

class CMap01_1 : public CBaseMap {
public:
    // The loader's grid holds at most this many columns and rows.
    static constexpr std::int32_t kMaxCells = 100;

    // Builds the stage from a map file: a fresh player, one body per known cell code, the boss
    // companions, the boss flags, the cursor warp and the map's settings. A file that cannot be
    // read as a whole map of at most 100 x 100 cells leaves a reset player and no bodies.
    void Load(const std::string& path) override;

    // The cursor start of the loaded map; 2400 = not set (also after a failed load).
    std::int32_t cursorX = mapfile::kNoCursor;
    std::int32_t cursorY = mapfile::kNoCursor;
};

struct CurrentStage {
    static inline std::unique_ptr<CMap01_1> map;
};
