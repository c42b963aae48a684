#pragma once
// The small position files of bosses Kovvi and Istrel: decimal integers separated by white space.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The leading integers of a boss data file. Reading stops at the first token that is not a
// decimal integer within int32 (an optional sign, then digits only).
std::vector<std::int32_t> ParseBossData(std::span<const std::uint8_t> bytes);

// The integers of a file; nullopt when it cannot be opened.
std::optional<std::vector<std::int32_t>> ReadBossDataFile(const std::string& path);

// A map's own data file: the map path with its last three characters replaced by "dat";
// nullopt for a path shorter than three characters.
std::optional<std::string> OwnBossDataPath(const std::string& mapPath);

struct KovviPoints {
    std::int32_t point1X = 0, point1Y = 0, point2X = 0, point2Y = 0;
};

// The first four integers; all 0 when the file is missing or holds fewer than four.
KovviPoints KovviPointsFrom(const std::optional<std::vector<std::int32_t>>& data);

struct KnifePlacement {
    std::int32_t direction = 0, x = 0, y = 0;
};

// A map holds at most this many knives; later triples place nothing.
inline constexpr std::size_t kMaxKnives = 256;

// One knife per complete triple; an incomplete last triple places nothing, and neither does a
// triple of direction 0 (a knife that would never be placed).
std::vector<KnifePlacement> KnivesFrom(const std::optional<std::vector<std::int32_t>>& data);
