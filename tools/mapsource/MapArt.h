#pragma once
// One layer of a stage map drawn as ASCII art: each character is a cell, '.' and ' ' are empty,
// every other character stands for the cell code its legend gives.

#include <map>
#include <string>
#include <vector>

#include "formats/mapfile/MapFile.h"

namespace mapsource {

enum class Layer { Large, Block, Object };

using Legend = std::map<char, mapfile::CellCode>;

// Whether a character always means an empty cell.
bool IsEmptyCell(char c);

// The cells of one layer of the map.
std::vector<mapfile::CellCode>& LayerCells(mapfile::MapFile& map, Layer layer);

struct ArtProblem {
    int row = 0;  // of the art, from 0
    int column = 0;
    std::string message;
};

// Writes the art's rows from the top, each from the left, into the top-left corner of the
// layer. A character without a legend entry or a cell outside the map is a problem and is left
// out; everything else is drawn.
std::vector<ArtProblem> DrawArt(mapfile::MapFile& map, Layer layer, const Legend& legend,
                                const std::vector<std::string>& art);

}  // namespace mapsource
