#include "source/task/StageSelectMaps.h"

#include "formats/ByteCursor.h"
#include "formats/ShiftJis.h"
#include "formats/mapfile/MapFile.h"
#include "source/stage/StageFiles.h"
#include "source/task/FolderListing.h"

std::vector<std::string> ListMapNames(std::string_view folder) {
    std::vector<std::string> names = ListFolder(folder, {.text = ".bin", .anyLetterCase = false, .keep = false});
    if (names.size() > kMaxMapNames) names.resize(kMaxMapNames);
    return names;
}

std::optional<StageInfo> ReadStageInfo(std::string_view path) {
    const auto bytes = ReadStageFile(path);
    return bytes ? DecodeStageInfo(*bytes) : std::nullopt;
}

std::optional<StageInfo> DecodeStageInfo(std::span<const std::uint8_t> bytes) {
    const auto trailer = mapfile::DecodeTrailer(bytes);
    if (!trailer) return std::nullopt;
    return StageInfo{trailer->starCount, std::string(CutSjis(trailer->text, kStageTextBytes))};
}

std::optional<std::int32_t> ReadStageStarCount(std::string_view path) {
    const auto bytes = ReadStageFile(path);
    return bytes ? DecodeStageStarCount(*bytes) : std::nullopt;
}

std::optional<std::int32_t> DecodeStageStarCount(std::span<const std::uint8_t> bytes) {
    ByteCursor cursor(bytes);
    std::int32_t textOffset = 0, stars = 0;
    if (!cursor.I32(textOffset) || textOffset < std::int32_t(mapfile::kStarCountBeforeText)) return std::nullopt;
    if (!cursor.Seek(std::size_t(textOffset) - mapfile::kStarCountBeforeText) || !cursor.I32(stars))
        return std::nullopt;
    return stars;
}

std::string_view StageNameOf(std::string_view text, std::size_t maxBytes) {
    return CutSjis(mapfile::StageName(text), maxBytes);
}
