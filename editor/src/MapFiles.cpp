// The binary map file as the editor writes and reads it, and the file dialogs' data.
#include "editor/src/MapFiles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/src/EditorTexts.h"
#include "formats/ShiftJis.h"
#include "formats/mapfile/MapFile.h"
#include "formats/mapfile/MapFileIo.h"

namespace editor {

namespace {

std::optional<LoadedMap> FromMapFile(std::optional<mapfile::MapFile> file) {
    // Refuses a file that could not be read, that holds fewer than kSettingsCount settings or
    // whose text was not read, and then any size the editor cannot edit.
    if (!file || file->settingsRead != mapfile::kSettingsCount || !file->hasText) {
        return std::nullopt;
    }
    if (!IsEditableMapSize(file->width, file->height)) return std::nullopt;

    LoadedMap map;
    map.width = file->width;
    map.height = file->height;
    // The layer vectors are moved, not copied, into their LayerKey slots.
    map.layers[kLargeLayer] = std::move(file->largeLayer);
    map.layers[kBlockLayer] = std::move(file->blockLayer);
    map.layers[kObjectLayer] = std::move(file->objectLayer);
    const mapfile::MapSettings& s = file->settings;
    map.dollX = s.cursorX;
    map.dollY = s.cursorY;
    // Either coordinate equal to kNoCursor marks the start as not set, yet both values are still
    // kept.
    map.dollNotSet = s.cursorX == mapfile::kNoCursor || s.cursorY == mapfile::kNoCursor;
    map.settings = {s.par, s.timeLimit, s.background, s.music};
    map.comment = CutSjis(file->text, kMaxCommentBytes);
    return map;
}

}  // namespace

std::optional<LoadedMap> DecodeBinaryMap(std::span<const std::uint8_t> bytes) {
    return FromMapFile(mapfile::DecodeMap(bytes));
}

std::optional<LoadedMap> ReadBinaryMap(const std::string& path) {
    // One byte past the comment tells whether its last byte starts a double-byte character.
    constexpr std::size_t kMostCells = std::size_t{kMaxMapSize / 40} * (kMaxMapSize / 40);
    return FromMapFile(mapfile::ReadMapFile(path, kMostCells, kMaxCommentBytes + 1));
}

std::optional<LoadedMap> ReadTextMap(const std::string& path) {
    // Reading one byte past the limit lets a file of exactly 16 MiB pass, while a longer one shows
    // up as too long and is refused.
    const auto bytes = mapfile::ReadFileBytes(path, kMaxTextMapBytes + 1);
    if (!bytes || bytes->size() > kMaxTextMapBytes) return std::nullopt;
    return DecodeTextMap({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

std::vector<std::uint8_t> EncodeBinaryMap(const MapDocument& document) {
    mapfile::MapFile file;
    file.width = document.MapWidth();
    file.height = document.MapHeight();
    // The layers go in the order large, block, object, and only each cell's code is written; the
    // chip coordinates are not stored.
    for (auto [key, layer] : {std::pair{kLargeLayer, &file.largeLayer},
                              std::pair{kBlockLayer, &file.blockLayer},
                              std::pair{kObjectLayer, &file.objectLayer}}) {
        for (const MapCell& cell : document.Layer(key)) layer->push_back(cell.value);
    }
    mapfile::MapSettings& s = file.settings;
    if (document.DollNotSet()) {
        s.cursorX = mapfile::kNoCursor;
        s.cursorY = mapfile::kNoCursor;
    } else {
        s.cursorX = document.DollX();
        s.cursorY = document.DollY();
    }
    const StageSettings& settings = document.Settings();
    s.par = settings.par;
    s.timeLimit = settings.timeLimit;
    s.background = settings.background;
    s.music = settings.music;
    s.starCount = mapfile::CountStars(file.objectLayer);
    const std::string& comment = document.Comment();
    // find returns npos when there is no NUL, so min falls back to 256: "ab\0cd" keeps "ab", and a
    // 300-byte comment keeps its first 256 bytes.
    file.text = comment.substr(0, std::min(comment.find('\0'), kMaxCommentBytes));
    // The document only ever holds an editable size and whole layers, which always encode.
    return *mapfile::EncodeMap(file);
}

std::string ApplyDefaultExtension(const std::string& path, std::string_view extension) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Examples: "maps/stage" becomes "maps/stage.bin", while "maps/stage.dat", ".hidden" and
    // "maps/" stay as given; a dot in a directory name does not count because the search starts
    // after the last slash.
    if (nameStart == path.size() || path.find('.', nameStart) != std::string::npos) return path;
    return path + "." + std::string(extension);
}

bool IsTextMapPath(std::string_view path) { return path.find(".txt") != std::string_view::npos; }

const FileDialogTexts& OpenMapDialogTexts() {
    static constexpr FileDialogTexts kTexts{kOpenDialogTitleSjis,
                                            "txt or binary files(*.txt,*.bin)", "*.txt;*.bin",
                                            "bin", true};
    return kTexts;
}

const FileDialogTexts& SaveMapDialogTexts() {
    static constexpr FileDialogTexts kTexts{kSaveDialogTitleSjis, "binary files(*.bin)", "*.bin",
                                            "bin", false};
    return kTexts;
}

std::string ChooserFilter(const FileDialogTexts& texts) {
    // Example: "txt or binary files(*.txt,*.bin)" gives the name "txt or binary files", with any
    // blanks before the parenthesis trimmed.
    std::string_view name = texts.filterName.substr(0, texts.filterName.find('('));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);

    std::vector<std::string_view> extensions;
    for (std::string_view rest = texts.patterns; !rest.empty();) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        std::string_view one = rest.substr(0, end);
        if (one.substr(0, 2) == "*.") one.remove_prefix(2);
        if (!one.empty()) extensions.push_back(one);
        // An empty piece, as between two semicolons, is skipped, and the last piece, which has no
        // ';' after it, empties the rest.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    std::string pattern = "*.";
    // Braces only for two or more extensions: "*.txt;*.bin" gives "*.{txt,bin}" and "*.bin" gives
    // "*.bin", so the save dialog's filter is "binary files\t*.bin".
    if (extensions.size() > 1) pattern += '{';
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        if (i > 0) pattern += ',';
        pattern += extensions[i];
    }
    if (extensions.size() > 1) pattern += '}';
    return std::string(name) + "\t" + pattern;
}

}  // namespace editor
