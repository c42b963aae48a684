#pragma once
// The readable source of a stage map (content/maps/README.md describes it): settings, the stage
// text and one block of ASCII art per layer, each with its own legend of cell codes.

#include <string>
#include <string_view>
#include <vector>

#include "formats/mapfile/MapFile.h"

namespace mapsource {

struct SourceError {
    int line = 0;  // from 1; 0 when the problem belongs to the whole source
    std::string message;
};

struct ParsedMap {
    mapfile::MapFile map;  // complete only when there are no errors
    std::vector<SourceError> errors;

    bool Ok() const { return errors.empty(); }
};

// Reads a map source. The star count is always the number of star cells, so a source cannot
// store a count that disagrees with its map.
ParsedMap ParseMapSource(std::string_view text);

// "where:line: message", or "where: message" for a problem of the whole source.
std::string FormatError(const std::string& where, const SourceError& error);

}  // namespace mapsource
