#pragma once
// The running stage's map object and its loader.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "formats/mapfile/MapFile.h"
#include "source/stage/StageFiles.h"

class CBaseMap {
public:
    virtual ~CBaseMap() = default;
    virtual void Load(const std::string& path, PathKind kind) = 0;
};

class CMap01_1 : public CBaseMap {
public:
    // The loader's grid holds at most this many columns and rows.
    static constexpr std::int32_t kMaxCells = 100;

    // Builds the stage from a map file: a fresh player, one body per known cell code, the boss
    // companions, the boss flags, the cursor warp and the map's settings. A file that cannot be
    // read as a whole map of at most 100 x 100 cells leaves a reset player and no bodies. The
    // map's own boss data file beside it is named as the map is, by `kind`.
    void Load(const std::string& path, PathKind kind = PathKind::Game) override;

    // The cursor start of the loaded map; 2400 = not set (also after a failed load).
    std::int32_t cursorX = mapfile::kNoCursor;
    std::int32_t cursorY = mapfile::kNoCursor;
};

// The most bytes the loader reads of a map file: the header, three layers of the largest map it
// holds and the seven settings.
inline constexpr std::size_t kStageMapBytes =
    mapfile::kHeaderBytes + 12 * std::size_t(CMap01_1::kMaxCells) * CMap01_1::kMaxCells + 4 * mapfile::kSettingsCount;

// The map the loader builds from a file's first kStageMapBytes: the header and three whole
// layers of at most 100 x 100 cells, and the settings the bytes hold (the rest keep their
// defaults); nullopt for anything else.
std::optional<mapfile::MapFile> DecodeStageMap(std::span<const std::uint8_t> bytes);

// Whether a file's first kStageMapBytes are a map as the editor writes it: one the loader
// reads whole, whose first field is the text offset its size gives. Every writer stores that
// offset exact, and a file of another kind (a text, a picture) almost never starts with it.
bool IsStageMap(std::span<const std::uint8_t> bytes);

struct CurrentStage {
    static inline std::unique_ptr<CMap01_1> map;
};
