#pragma once
// The colours of keys, doors and switches. Colour n is the same everywhere it is drawn: the
// key and the door of colour n, the panel icon that counts keys of colour n, the switch and
// the switch blocks of colour n (and the editor's palettes, cut from the chips). Maps name
// their keys and switches by these colours.

#include <array>
#include <cstddef>
#include <cstdint>

namespace databuilder {

// Colours 0, 1, 2 (keys, doors and switches): red, yellow, blue; colour 3 (switches only):
// green. Three keys of primary colours stay apart for players who confuse red and green.
inline constexpr std::array<std::uint32_t, 4> kItemColours = {0xFFDC3232, 0xFFF0C81E, 0xFF326EEB, 0xFF2DAF41};
inline constexpr std::size_t kKeyColourCount = 3;

}  // namespace databuilder
