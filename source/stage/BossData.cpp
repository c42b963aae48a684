#include "source/stage/BossData.h"

#include <limits>

#include "source/stage/StageFiles.h"

namespace {

bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<std::int32_t> ParseToken(std::span<const std::uint8_t> token) {
    std::size_t i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        i = 1;
    }
    if (i == token.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return std::nullopt;
        value = value * 10 + (token[i] - '0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::vector<std::int32_t> ParseBossData(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> values;
    std::size_t pos = 0;
    for (;;) {
        while (pos < bytes.size() && IsSpace(bytes[pos])) ++pos;
        if (pos == bytes.size()) break;
        const std::size_t start = pos;
        while (pos < bytes.size() && !IsSpace(bytes[pos])) ++pos;
        const auto value = ParseToken(bytes.subspan(start, pos - start));
        if (!value) break;
        values.push_back(*value);
    }
    return values;
}

std::optional<std::vector<std::int32_t>> ReadBossDataFile(const std::string& path) {
    const auto bytes = ReadStageFile(path);
    if (!bytes) return std::nullopt;
    return ParseBossData(*bytes);
}

std::optional<std::string> OwnBossDataPath(const std::string& mapPath) {
    if (mapPath.size() < 3) return std::nullopt;
    return mapPath.substr(0, mapPath.size() - 3) + "dat";
}

KovviPoints KovviPointsFrom(const std::optional<std::vector<std::int32_t>>& data) {
    if (!data || data->size() < 4) return {};
    const auto& v = *data;
    return {v[0], v[1], v[2], v[3]};
}

std::vector<KnifePlacement> KnivesFrom(const std::optional<std::vector<std::int32_t>>& data) {
    std::vector<KnifePlacement> knives;
    if (!data) return knives;
    for (std::size_t i = 0; i + 3 <= data->size(); i += 3)
        knives.push_back({(*data)[i], (*data)[i + 1], (*data)[i + 2]});
    return knives;
}
