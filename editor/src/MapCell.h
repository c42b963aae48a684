#pragma once
// One cell of one map layer, and the chip that a left click puts.

#include <cstdint>

namespace editor {

// Layer keys, as the palettes' codes name them; kNoLayer marks an empty pick.
enum LayerKey : std::int32_t {
    kObjectLayer = 0,
    kBlockLayer = 1,
    kLargeLayer = 2,
    kNoLayer = 3,
};

inline constexpr int kLayerCount = 3;

struct MapCell {
    std::int32_t value = 0;  // the cell code of the map file; 0 = empty
    std::int32_t chipX = 0;  // the chip's picture on its sheet (80-pixel sheet for LargeLayer)
    std::int32_t chipY = 0;

    bool operator==(const MapCell&) const = default;
};

struct ChipSelection {
    std::int32_t value = 1;  // 0 is the eraser: it empties a cell in all three layers
    std::int32_t chipX = 0;
    std::int32_t chipY = 0;
    std::int32_t layerKey = kLargeLayer;

    bool operator==(const ChipSelection&) const = default;
};

}  // namespace editor
