#pragma once
// Builds real map files for stage tests: layers drawn as ASCII art through a legend of cell
// codes, the settings and the text, plus boss data files. For example:
//
//   MapBuilder()                                  // 16 x 12 cells
//       .Legend('#', 2).Legend('N', 11).Legend('S', 41)
//       .Draw(Layer::Block, {"................", "################"})
//       .Draw(Layer::Object, {"N.............S."})
//       .TimeLimit(60)
//       .Write("data/mainmap/1-1.bin");
//   WriteTextFile("data/bossmap/kovvi.dat", "100 200 300 400");

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "formats/mapfile/MapFile.h"
#include "tools/mapsource/MapArt.h"

namespace stagetest {

using Layer = mapsource::Layer;

class MapBuilder {
public:
    // An empty map of the given cells (a 640 x 480 map by default).
    explicit MapBuilder(int columns = 16, int rows = 12);

    // '.' and ' ' are empty cells; every other character of the art needs a legend entry.
    MapBuilder& Legend(char c, mapfile::CellCode code);
    // Rows from the top, each from the left; the art fills the top-left corner of the layer.
    MapBuilder& Draw(Layer layer, const std::vector<std::string>& art);
    MapBuilder& Cell(Layer layer, int column, int row, mapfile::CellCode code);

    MapBuilder& Cursor(int x, int y);
    MapBuilder& Par(int seconds);
    MapBuilder& TimeLimit(int seconds);
    MapBuilder& Background(int number);
    MapBuilder& Music(int number);
    // Stores this star count in place of the count of star cells.
    MapBuilder& StarCount(int count);
    MapBuilder& Text(std::string text);

    mapfile::MapFile Build() const;
    std::vector<std::uint8_t> Bytes() const;
    // Writes the map (creating its folders) and returns the path.
    std::string Write(const std::string& path) const;

private:
    mapfile::MapFile map_;
    bool starCountSet_ = false;
    mapsource::Legend legend_;
};

// Art for a 16 x 12 layer, empty but for the given rows (by row index), each padded with '.'.
std::vector<std::string> Rows(std::initializer_list<std::pair<int, std::string>> rows);

// Writes a text file (creating its folders), e.g. a boss data file.
void WriteTextFile(const std::string& path, const std::string& content);
// Writes raw bytes (creating its folders).
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace stagetest
