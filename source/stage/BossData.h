#pragma once
// The small position files of bosses Kovvi and Istrel: decimal integers separated by white space.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "source/stage/StageFiles.h"

// Reading `maxValues` integers looks at no more than maxValues x this many bytes (a value with
// its separators takes far fewer), so a long run of blanks or of leading zeros ends reading at
// that bound instead of being scanned to the end of the file; a token the bound cuts is not read.
inline constexpr std::size_t kBossDataBytesPerValue = 64;

// The leading integers of a boss data file, at most `maxValues` of them, within the first
// maxValues x kBossDataBytesPerValue bytes. Reading stops at the first token that is not a
// decimal integer within int32 (an optional sign, then digits only).
std::vector<std::int32_t> ParseBossData(std::span<const std::uint8_t> bytes,
                                        std::size_t maxValues = std::numeric_limits<std::size_t>::max());

// The integers of a file as ParseBossData reads them: the file is read only as far as they go,
// so its size does not matter. nullopt when it cannot be opened.
std::optional<std::vector<std::int32_t>> ReadBossDataFile(const std::string& path, std::size_t maxValues,
                                                          PathKind kind = PathKind::Game);

// A map's own data file: the map path with its last three characters replaced by "dat";
// nullopt for a path shorter than three characters.
std::optional<std::string> OwnBossDataPath(const std::string& mapPath);

// Positions read from boss data are held to 0..kBossPositionLimit, the pixels of the largest
// map the loader holds, so no later sum of a position and a size can overflow.
inline constexpr std::int32_t kBossPositionLimit = 100 * 40;

struct KovviPoints {
    std::int32_t point1X = 0, point1Y = 0, point2X = 0, point2Y = 0;
};

// Kovvi reads two points, x and y each.
inline constexpr std::size_t kKovviValues = 4;

// The points of the first two pairs; a point whose pair is incomplete or missing (or the
// whole file) is (0, 0).
KovviPoints KovviPointsFrom(const std::optional<std::vector<std::int32_t>>& data);

struct KnifePlacement {
    std::int32_t direction = 0, x = 0, y = 0;
};

// A map holds at most this many knives (one per triple of direction, x, y); later triples are
// not read.
inline constexpr std::size_t kMaxKnives = 256;
inline constexpr std::size_t kKnifeValues = 3 * kMaxKnives;

// The values the map loader reads of a boss data file, enough for either boss: a map's own
// file may serve both, and each file is read once per load.
inline constexpr std::size_t kBossDataValues = std::max(kKovviValues, kKnifeValues);

// One knife per complete triple of the first kMaxKnives; an incomplete last triple places
// nothing, and neither does a triple of direction 0 (a knife that would never be placed).
std::vector<KnifePlacement> KnivesFrom(const std::optional<std::vector<std::int32_t>>& data);
