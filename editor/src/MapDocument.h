#pragma once
// The stage being edited: its size, the three layers of cells, the doll's start, the stage
// settings and comment, the chip selection with both palettes, the scroll position and the
// current file. Toolkit-free: the window shell shows it and is told what to refresh.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/src/ChipPalette.h"
#include "editor/src/MapCell.h"

namespace editor {

// Par, time limit, background and music numbers (the settings dialog's values).
struct StageSettings {
    std::int32_t par = 10;
    std::int32_t timeLimit = 300;
    std::int32_t background = 0;
    std::int32_t music = 0;

    bool operator==(const StageSettings&) const = default;
};

// What the shell redraws or rewrites when the document changes; every hook defaults to
// nothing. The dialog hooks mean "show the document's current values in your boxes".
class DocumentEvents {
public:
    virtual ~DocumentEvents() = default;
    virtual void ViewChanged() {}
    virtual void PalettesChanged() {}
    virtual void CaptionChanged() {}
    virtual void SizeChanged() {}
    virtual void DollChanged() {}
    // The doll dialog's "not set" box alone: its X and Y boxes keep what the user typed.
    virtual void DollBoxChanged() {}
    virtual void SettingsChanged() {}
    virtual void CommentChanged() {}
};

enum class PaletteId { kChips40, kChips80 };

struct LoadedMap;

inline constexpr int kViewColumns = 16;
inline constexpr int kViewRows = 12;
inline constexpr std::int32_t kMinMapWidth = 640;
inline constexpr std::int32_t kMinMapHeight = 480;
inline constexpr std::int32_t kMaxMapSize = 2400;
inline constexpr std::size_t kMaxCommentBytes = 256;
inline constexpr std::size_t kMaxDialogCommentBytes = 255;

// A size the editor edits: a multiple of 40 from 640 (width) or 480 (height) to 2400.
bool IsEditableMapSize(std::int32_t width, std::int32_t height);

class MapDocument {
public:
    // events and trace may be null; trace receives the palette selection lines and the
    // echo of text maps.
    explicit MapDocument(DocumentEvents* events = nullptr, std::ostream* trace = nullptr);

    // Size and cells.
    std::int32_t MapWidth() const { return mapWidth_; }
    std::int32_t MapHeight() const { return mapHeight_; }
    std::pair<int, int> GetCellCount() const { return {mapWidth_ / 40, mapHeight_ / 40}; }
    const std::vector<MapCell>& Layer(LayerKey key) const { return layers_[key]; }
    const MapCell& CellAt(LayerKey key, int column, int row) const;

    // Editing in view client pixels (0..639, 0..479); false for a point outside the view.
    bool PutChip(int x, int y);
    bool PickChip(int x, int y);
    void ClearMap();
    // A new editable size keeping the overlapping cells; false (nothing changes) otherwise.
    bool ResizeMap(std::int32_t width, std::int32_t height);
    void NewMap();

    // The chip selection and the palettes it comes from.
    const ChipSelection& Selection() const { return selection_; }
    const ChipPalette& Palette(PaletteId id) const;
    // Builds a palette's places from its built-in table for the chip sheet the program
    // loaded; false, leaving that palette without places, when the sheet does not fit.
    // The palettes start built for 512 x 512 sheets.
    bool CreatePalette(PaletteId id, int sheetWidth, int sheetHeight);
    // A click at a palette's client point; true when it selected a place.
    bool ClickPalette(PaletteId id, int x, int y);

    // The cell shown in the view's top-left corner, moved one cell per step within the map.
    int ScrollColumn() const { return scrollColumn_; }
    int ScrollRow() const { return scrollRow_; }
    void ScrollLeft();
    void ScrollRight();
    void ScrollUp();
    void ScrollDown();

    // Settings, doll and comment.
    const StageSettings& Settings() const { return settings_; }
    std::int32_t DollX() const { return dollX_; }
    std::int32_t DollY() const { return dollY_; }
    bool DollNotSet() const { return dollNotSet_; }
    const std::string& Comment() const { return comment_; }

    // The dialogs' OK buttons, with the texts of their boxes.
    void ApplySizeDialog(std::string_view width, std::string_view height);
    void ApplyDollDialog(std::string_view x, std::string_view y);
    void ApplyConfigDialog(std::string_view par, std::string_view timeLimit,
                           std::string_view background, std::string_view music);
    void ApplyCommentDialog(std::string_view sjis);
    void SetDollNotSet(bool notSet);

    // Files. The file name is the path as the system gives it; the caption is UTF-8.
    const std::string& FileName() const { return fileName_; }
    std::string CaptionUtf8() const;
    // Writes the binary map; false when it could not be written (the old file stays).
    bool SaveMap(const std::string& path) const;
    // Reads a binary or text map; false, leaving the document as it was, when the file cannot
    // be read or is not a whole map of an editable size.
    bool LoadMap(const std::string& path, bool binary);
    // The same for the bytes of a file.
    bool LoadMapBytes(std::span<const std::uint8_t> bytes, bool binary);
    // The open dialog's choice: a text map when the path holds ".txt" anywhere. On success
    // the path becomes the file name; on failure nothing changes.
    bool OpenMap(const std::string& path);
    // The save dialog's choice: on success the path becomes the file name.
    bool SaveMapAs(const std::string& path);
    // Saves under the current file name; false when there is none or the write failed.
    bool SaveToCurrentFile() const;

private:
    std::size_t CellIndexAt(int x, int y) const;
    std::pair<std::int32_t, std::int32_t> ChipOf(LayerKey key, std::int32_t value) const;
    // Makes a map that was read the document; false for none.
    bool ApplyMapRead(std::optional<LoadedMap> map, bool binary);
    void ApplyLoadedMap(LoadedMap&& map);
    ChipPalette& PaletteFor(PaletteId id);
    void Notify(void (DocumentEvents::*hook)());

    DocumentEvents* events_;
    std::ostream* trace_;

    std::int32_t mapWidth_ = kMinMapWidth;
    std::int32_t mapHeight_ = kMinMapHeight;
    std::array<std::vector<MapCell>, kLayerCount> layers_;  // indexed by LayerKey

    ChipSelection selection_;
    ChipPalette palette40_{20, false};
    ChipPalette palette80_{40, true};
    int scrollColumn_ = 0;
    int scrollRow_ = 0;

    StageSettings settings_;
    std::int32_t dollX_ = 320;
    std::int32_t dollY_ = 240;
    bool dollNotSet_ = true;
    std::string comment_;
    std::string fileName_;
};

}  // namespace editor
