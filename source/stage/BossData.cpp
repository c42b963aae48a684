#include "source/stage/BossData.h"

#include "formats/TextTokens.h"
#include "source/stage/StageFiles.h"

std::vector<std::int32_t> ParseBossData(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> values;
    TextTokens tokens(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    while (const auto token = tokens.Next()) {
        const auto value = ParseDecimalInt32(*token);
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
    for (std::size_t i = 0; i + 3 <= data->size() && knives.size() < kMaxKnives; i += 3)
        if ((*data)[i] != 0) knives.push_back({(*data)[i], (*data)[i + 1], (*data)[i + 2]});
    return knives;
}
