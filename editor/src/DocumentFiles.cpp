// Saving the document as a binary map and filling it from a binary or text map.
#include <ostream>

#include "editor/src/MapDocument.h"
#include "editor/src/MapFiles.h"
#include "formats/mapfile/MapFileIo.h"

namespace editor {

bool MapDocument::SaveMap(const std::string& path) const {
    // An empty path, such as a document with no current name, fails without writing anything.
    if (path.empty()) return false;
    // The whole map is encoded in memory before anything is written.
    return mapfile::WriteFileAtomic(path, EncodeBinaryMap(*this));
}

bool MapDocument::SaveToCurrentFile() const { return SaveMap(fileName_); }

bool MapDocument::SaveMapAs(const std::string& path) {
    // fileName_ and the caption change only after a successful write, so a failed Save As keeps
    // the old name.
    if (!SaveMap(path)) return false;
    fileName_ = path;
    Notify(&DocumentEvents::CaptionChanged);
    return true;
}

bool MapDocument::LoadMap(const std::string& path, bool binary) {
    const bool loaded = ApplyMapRead(binary ? ReadBinaryMap(path) : ReadTextMap(path), binary);
    // Only a failed load sends ViewChanged here; a successful one gets its notifications from
    // ApplyLoadedMap.
    if (!loaded) Notify(&DocumentEvents::ViewChanged);
    return loaded;
}

bool MapDocument::LoadMapBytes(std::span<const std::uint8_t> bytes, bool binary) {
    // Reads from memory and leaves fileName_ and the caption unchanged.
    return ApplyMapRead(binary ? DecodeBinaryMap(bytes)
                               : DecodeTextMap({reinterpret_cast<const char*>(bytes.data()), bytes.size()}),
                        binary);
}

bool MapDocument::ApplyMapRead(std::optional<LoadedMap> map, bool binary) {
    if (!map) return false;
    // Only text maps are echoed to the trace stream.
    if (!binary && trace_ != nullptr) EchoTextMap(*trace_, *map);
    ApplyLoadedMap(std::move(*map));
    return true;
}

bool MapDocument::OpenMap(const std::string& path) {
    // A path that IsTextMapPath accepts is read as text; any other path is read as binary.
    if (!LoadMap(path, !IsTextMapPath(path))) return false;
    fileName_ = path;
    Notify(&DocumentEvents::CaptionChanged);
    return true;
}

std::pair<std::int32_t, std::int32_t> MapDocument::ChipOf(LayerKey key, std::int32_t value) const {
    if (key == kLargeLayer) {
        // The 80-pixel palette reports positions in 40-pixel steps, so they are doubled. A value
        // with no place gets (0, 0).
        const auto [x, y] = palette80_.FindChip(key, value);
        return {x * 2, y * 2};
    }
    return palette40_.FindChip(key, value);
}

void MapDocument::ApplyLoadedMap(LoadedMap&& map) {
    mapWidth_ = map.width;
    mapHeight_ = map.height;
    // Every layer is rebuilt. Each cell takes the sheet position of the palette place holding its
    // code.
    for (LayerKey key : {kLargeLayer, kBlockLayer, kObjectLayer}) {
        std::vector<MapCell> layer;
        layer.reserve(map.layers[key].size());
        for (std::int32_t value : map.layers[key]) {
            const auto [chipX, chipY] = ChipOf(key, value);
            layer.push_back({value, chipX, chipY});
        }
        layers_[key] = std::move(layer);
    }
    // Scrolling goes back to the top-left for the new map.
    scrollColumn_ = 0;
    scrollRow_ = 0;
    dollX_ = map.dollX;
    dollY_ = map.dollY;
    dollNotSet_ = map.dollNotSet;
    settings_ = map.settings;
    comment_ = std::move(map.comment);
    // The notifications come only after all the state is replaced, so each listener sees the whole
    // new document.
    Notify(&DocumentEvents::SizeChanged);
    Notify(&DocumentEvents::DollChanged);
    Notify(&DocumentEvents::SettingsChanged);
    Notify(&DocumentEvents::CommentChanged);
    Notify(&DocumentEvents::ViewChanged);
}

}  // namespace editor
