#include "source/task/StageSelectMaps.h"

#include "formats/ShiftJis.h"
#include "formats/mapfile/MapFile.h"
#include "source/stage/StageFiles.h"
#include "source/task/FolderListing.h"

std::vector<std::string> ListMapNames(std::string_view folder) {
    std::vector<std::string> names = ListFolder(folder, {.text = ".bin", .anyLetterCase = false, .keep = false});
    if (names.size() > kMaxMapNames) names.resize(kMaxMapNames);
    return names;
}

namespace {

std::optional<StageInfo> StageInfoAt(std::uint64_t fileSize, const mapfile::ReadAt& read) {
    // Only what the screens keep is read of the text, and one byte more, which tells whether
    // the cut falls inside a two-byte character.
    const auto trailer = mapfile::ReadTrailer(fileSize, read, kStageTextBytes + 1);
    if (!trailer) return std::nullopt;
    // The text ends at its first NUL (a length may count a terminator): the screens join their
    // texts to build one glyph sprite, which would stop there and lose every later letter.
    // No byte of a two-byte character is 0, so the cut splits none. A lead byte left alone at
    // the end (a cut inside a character) would take the next text's first letter.
    std::string_view text = trailer->text;
    text = text.substr(0, text.find('\0'));
    return StageInfo{trailer->starCount, std::string(TrimLoneLeadByte(CutSjis(text, kStageTextBytes)))};
}

}  // namespace

std::optional<StageInfo> ReadStageInfo(std::string_view path) {
    const StageFile file(path);
    return file.IsOpen() ? StageInfoAt(file.Size(), file.Reader()) : std::nullopt;
}

std::optional<StageInfo> DecodeStageInfo(std::span<const std::uint8_t> bytes) {
    return StageInfoAt(bytes.size(), mapfile::MemoryReader(bytes));
}

std::optional<std::int32_t> ReadStageStarCount(std::string_view path) {
    const StageFile file(path);
    return file.IsOpen() ? mapfile::ReadStarCount(file.Size(), file.Reader()) : std::nullopt;
}

std::optional<std::int32_t> DecodeStageStarCount(std::span<const std::uint8_t> bytes) {
    return mapfile::ReadStarCount(bytes.size(), mapfile::MemoryReader(bytes));
}

std::string_view StageNameOf(std::string_view text, std::size_t maxBytes) {
    return CutSjis(mapfile::StageName(text), maxBytes);
}
