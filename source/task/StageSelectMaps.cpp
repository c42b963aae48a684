#include "source/task/StageSelectMaps.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "formats/AsciiCase.h"
#include "formats/ByteCursor.h"
#include "formats/HostFile.h"
#include "formats/ShiftJis.h"
#include "formats/TextConv.h"
#include "formats/mapfile/MapFile.h"
#include "source/stage/StageFiles.h"

namespace {

constexpr std::string_view kMapExtension = ".bin";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

bool ListedBefore(const std::string& a, const std::string& b) {
    const std::string upperA = UpperAscii(a), upperB = UpperAscii(b);
    if (upperA != upperB) return upperA < upperB;
    return a < b;
}

}  // namespace

std::vector<std::string> ListMapNames(std::string_view folder) {
    std::vector<std::string> names;
    const std::string hostFolder = HostPath(folder);
    DIR* dir = opendir(hostFolder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view hostName = entry->d_name;
        if (hostName.size() < kMapExtension.size() || !hostName.ends_with(kMapExtension)) continue;
        struct stat info;
        const std::string hostPath = hostFolder + "/" + std::string(hostName);
        if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const std::string_view stem = hostName.substr(0, hostName.size() - kMapExtension.size());
        if (IsAscii(stem)) {
            names.emplace_back(stem);
        } else if (auto sjis = Utf8ToSjisExact(stem)) {
            names.push_back(std::move(*sjis));
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), ListedBefore);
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
