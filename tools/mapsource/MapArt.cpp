/*
 * Draws ASCII art onto one layer of a MapFile. LayerCells picks the layer's cell vector. DrawArt
 * walks every character and skips the empty ones that IsEmptyCell reports. It looks up the rest in
 * the legend and writes each code into the row-major cell vector. A character it cannot place
 * becomes an ArtProblem carrying the art's row and column, and drawing goes on with the next
 * character.
 */
#include "tools/mapsource/MapArt.h"

namespace mapsource {

bool IsEmptyCell(char c) { return c == '.' || c == ' '; }

// Layer::Object, and any value outside the enum, gets objectLayer.
std::vector<mapfile::CellCode>& LayerCells(mapfile::MapFile& map, Layer layer) {
    switch (layer) {
        case Layer::Large: return map.largeLayer;
        case Layer::Block: return map.blockLayer;
        case Layer::Object: break;
    }
    return map.objectLayer;
}

std::vector<ArtProblem> DrawArt(mapfile::MapFile& map, Layer layer, const Legend& legend,
                                const std::vector<std::string>& art) {
    std::vector<ArtProblem> problems;
    std::vector<mapfile::CellCode>& cells = LayerCells(map, layer);
    const int columns = map.Columns();
    const int rows = map.Rows();
    for (std::size_t row = 0; row < art.size(); ++row) {
        for (std::size_t column = 0; column < art[row].size(); ++column) {
            const char c = art[row][column];
            if (IsEmptyCell(c)) continue;
            const int r = int(row);
            const int k = int(column);
            const auto code = legend.find(c);
            if (code == legend.end()) {
                problems.push_back({r, k, std::string("no legend entry for '") + c + "'"});
                continue;
            }
            // Cells are row-major: with 20 columns, row 2 column 5 is index 45.
            const std::size_t index = std::size_t(r) * std::size_t(columns) + std::size_t(k);
            // The size check also covers a layer vector that is shorter than Columns() times
            // Rows().
            if (r >= rows || k >= columns || index >= cells.size()) {
                problems.push_back({r, k, "cell (" + std::to_string(k) + ", " + std::to_string(r) +
                                              ") outside the map"});
                continue;
            }
            cells[index] = code->second;
        }
    }
    return problems;
}

}  // namespace mapsource
