/*
 * Accumulates a map in map_ through chained setters that each return the builder. Build then
 * copies it and fills in a star count, Bytes encodes that copy, and Write stores the bytes through
 * WriteBytes. Art is read through the legend_ that Legend fills, so a character's Legend call must
 * come before the Draw that uses it. Problems become non-fatal test failures rather than
 * exceptions, so one bad row still leaves the rest of the map built.
 */
#include "tests/stage/support/MapBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace stagetest {

// Pixel size is cells times kCellPixels, and the 16 x 12 default gives 640 x 480. Each of the
// three layers holds one zero code per cell, stored row by row.
MapBuilder::MapBuilder(int columns, int rows) {
    map_.width = columns * mapfile::kCellPixels;
    map_.height = rows * mapfile::kCellPixels;
    const std::size_t cells = std::size_t(columns) * std::size_t(rows);
    map_.largeLayer.assign(cells, 0);
    map_.blockLayer.assign(cells, 0);
    map_.objectLayer.assign(cells, 0);
    map_.text = "Test stage\r\ncomment";
}

MapBuilder& MapBuilder::Legend(char c, mapfile::CellCode code) {
    legend_[c] = code;
    return *this;
}

MapBuilder& MapBuilder::Draw(Layer layer, const std::vector<std::string>& art) {
    // Each problem DrawArt reports is turned into a non-fatal failure, and the builder is still
    // returned so the chain goes on.
    for (const mapsource::ArtProblem& problem : mapsource::DrawArt(map_, layer, legend_, art))
        ADD_FAILURE() << problem.message;
    return *this;
}

MapBuilder& MapBuilder::Cell(Layer layer, int column, int row, mapfile::CellCode code) {
    // A cell outside the map fails the test and leaves every layer unchanged.
    if (column < 0 || row < 0 || column >= map_.Columns() || row >= map_.Rows()) {
        ADD_FAILURE() << "cell (" << column << ", " << row << ") outside the map";
        return *this;
    }
    // Row-major index: column 3, row 2 on a 16-column map is 2 * 16 + 3 = 35.
    const std::size_t index = std::size_t(row) * std::size_t(map_.Columns()) + std::size_t(column);
    mapsource::LayerCells(map_, layer)[index] = code;
    return *this;
}

MapBuilder& MapBuilder::Cursor(int x, int y) {
    map_.settings.cursorX = x;
    map_.settings.cursorY = y;
    return *this;
}

MapBuilder& MapBuilder::Par(int seconds) {
    map_.settings.par = seconds;
    return *this;
}

MapBuilder& MapBuilder::TimeLimit(int seconds) {
    map_.settings.timeLimit = seconds;
    return *this;
}

MapBuilder& MapBuilder::Background(int number) {
    map_.settings.background = number;
    return *this;
}

MapBuilder& MapBuilder::Music(int number) {
    map_.settings.music = number;
    return *this;
}

MapBuilder& MapBuilder::StarCount(int count) {
    map_.settings.starCount = count;
    // The flag makes Build keep this count instead of counting the object layer's star cells.
    starCountSet_ = true;
    return *this;
}

MapBuilder& MapBuilder::Text(std::string text) {
    map_.text = std::move(text);
    return *this;
}

mapfile::MapFile MapBuilder::Build() const {
    // Build works on a copy, so it may be called again after further changes without losing the
    // automatic star count.
    mapfile::MapFile map = map_;
    if (!starCountSet_) map.settings.starCount = mapfile::CountStars(map.objectLayer);
    return map;
}

std::vector<std::uint8_t> MapBuilder::Bytes() const {
    const auto bytes = mapfile::EncodeMap(Build());
    // If encoding fails, the test is marked failed and an empty byte list is returned and then
    // written.
    EXPECT_TRUE(bytes) << "the map does not encode";
    return bytes.value_or(std::vector<std::uint8_t>{});
}

std::string MapBuilder::Write(const std::string& path) const {
    WriteBytes(path, Bytes());
    return path;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // An ASSERT inside a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::vector<std::string> Rows(std::initializer_list<std::pair<int, std::string>> rows) {
    // Twelve rows of sixteen '.' cells. For example, {3, "N"} turns row 3 into "N" followed by 15
    // dots, and the other rows stay empty.
    std::vector<std::string> art(12, std::string(16, '.'));
    for (const auto& [row, text] : rows) {
        if (row < 0 || row >= 12 || text.size() > 16) {
            ADD_FAILURE() << "row " << row << " (\"" << text << "\") does not fit a 16 x 12 layer";
            continue;
        }
        art[std::size_t(row)] = text + std::string(16 - text.size(), '.');
    }
    return art;
}

void WriteTextFile(const std::string& path, const std::string& content) {
    WriteBytes(path, std::vector<std::uint8_t>(content.begin(), content.end()));
}

}  // namespace stagetest
