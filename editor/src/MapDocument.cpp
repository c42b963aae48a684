/*
 * Keeps the edited stage's state and changes it in answer to view clicks, palette clicks, scroll
 * keys and dialogs, and reports each change through the optional DocumentEvents hooks so the shell
 * knows what to redraw. The three layers are flat row-major vectors of GetCellCount's columns
 * times rows. CellIndexAt turns a view pixel and the scroll position into one index that all three
 * layers share. The chip selection comes from a palette click or a picked cell, and PutChip paints
 * with it.
 */
#include "editor/src/MapDocument.h"

#include <algorithm>
#include <cstdint>

#include "editor/src/DialogRules.h"
#include "editor/src/EditorTexts.h"
#include "formats/ShiftJis.h"
#include "formats/TextConv.h"

namespace editor {

// Example: 680 x 520 passes (17 x 13 cells), 660 fails for not being a multiple of 40, and 2440
// fails for passing 2400, which caps both sides at 60 cells.
bool IsEditableMapSize(std::int32_t width, std::int32_t height) {
    return width % 40 == 0 && height % 40 == 0 && width >= kMinMapWidth &&
           width <= kMaxMapSize && height >= kMinMapHeight && height <= kMaxMapSize;
}

MapDocument::MapDocument(DocumentEvents* events, std::ostream* trace)
    : events_(events),
      trace_(trace),
      comment_(kDefaultCommentSjis),
      fileName_(SjisToUtf8(kDefaultFileNameSjis)) {
    const auto [columns, rows] = GetCellCount();
    // Every layer starts at the default 640 x 480 size's 16 x 12 = 192 empty cells, so indexing
    // works from the start.
    for (auto& layer : layers_) layer.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), MapCell{});
    CreatePalette(PaletteId::kChips40, kPaletteSheetSize, kPaletteSheetSize);
    CreatePalette(PaletteId::kChips80, kPaletteSheetSize, kPaletteSheetSize);
}

const MapCell& MapDocument::CellAt(LayerKey key, int column, int row) const {
    const int columns = GetCellCount().first;
    // Row-major: the cell at column 3, row 2 of a 16-column map is element 35; at() throws for an
    // index past the layer's end.
    return layers_[key].at(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column));
}

std::size_t MapDocument::CellIndexAt(int x, int y) const {
    const auto [columns, rows] = GetCellCount();
    // The view is kViewColumns x kViewRows cells of 40 pixels; with scroll (2, 0) the point (85,
    // 41) is column 4, row 1, which is index 20 in a 16-column map.
    if (x < 0 || y < 0 || x >= kViewColumns * 40 || y >= kViewRows * 40) return SIZE_MAX;
    const int column = scrollColumn_ + x / 40;
    const int row = scrollRow_ + y / 40;
    if (column >= columns || row >= rows) return SIZE_MAX;
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
}

bool MapDocument::PutChip(int x, int y) {
    const std::size_t index = CellIndexAt(x, y);
    if (index == SIZE_MAX) return false;
    const MapCell painted{selection_.value, selection_.chipX, selection_.chipY};
    // The eraser (value 0) empties the cell in all three layers; any other value goes only to the
    // selection's layer, and a key outside 0..2 writes nothing but still reports the redraw.
    if (selection_.value == 0) {
        for (auto& layer : layers_) layer[index] = painted;
    } else if (selection_.layerKey >= 0 && selection_.layerKey < kLayerCount) {
        layers_[selection_.layerKey][index] = painted;
    }
    Notify(&DocumentEvents::PalettesChanged);
    Notify(&DocumentEvents::ViewChanged);
    return true;
}

bool MapDocument::PickChip(int x, int y) {
    const std::size_t index = CellIndexAt(x, y);
    if (index == SIZE_MAX) return false;
    // Starts as the eraser with kNoLayer, so picking a cell that is empty in every layer leaves
    // the eraser selected; otherwise the object, block and large layers are tried in that order
    // and the first non-empty one wins.
    selection_ = {0, 0, 0, kNoLayer};
    for (LayerKey key : {kObjectLayer, kBlockLayer, kLargeLayer}) {
        const MapCell& cell = layers_[key][index];
        if (cell.value == 0) continue;
        selection_ = {cell.value, cell.chipX, cell.chipY, key};
        ChipPalette& chosen = key == kLargeLayer ? palette80_ : palette40_;
        ChipPalette& other = key == kLargeLayer ? palette40_ : palette80_;
        // A code no place puts is the chip of neither palette: no frame marks a stranger's place.
        chosen.SetActive(chosen.HasPlace(key, cell.value));
        other.SetActive(false);
        chosen.SetCursor(cell.chipX / 2, cell.chipY / 2);
        break;
    }
    Notify(&DocumentEvents::ViewChanged);
    Notify(&DocumentEvents::PalettesChanged);
    return true;
}

void MapDocument::ClearMap() {
    for (auto& layer : layers_) std::fill(layer.begin(), layer.end(), MapCell{});
    Notify(&DocumentEvents::ViewChanged);
}

bool MapDocument::ResizeMap(std::int32_t width, std::int32_t height) {
    if (!IsEditableMapSize(width, height)) return false;
    const auto [oldColumns, oldRows] = GetCellCount();
    const int columns = width / 40;
    const int rows = height / 40;
    for (auto& layer : layers_) {
        std::vector<MapCell> resized(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
        // Copies only the rectangle both sizes share, reading with the old column count and
        // writing with the new: going from 16 to 20 columns, row 1, column 3 moves from element 19
        // to element 23; new cells start empty.
        for (int j = 0; j < std::min(oldRows, rows); ++j) {
            for (int i = 0; i < std::min(oldColumns, columns); ++i) {
                resized[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(i)] =
                    layer[static_cast<std::size_t>(j) * static_cast<std::size_t>(oldColumns) + static_cast<std::size_t>(i)];
            }
        }
        layer = std::move(resized);
    }
    mapWidth_ = width;
    mapHeight_ = height;
    // The view must stay inside the map, whatever called for the new size.
    scrollColumn_ = 0;
    scrollRow_ = 0;
    Notify(&DocumentEvents::ViewChanged);
    return true;
}

void MapDocument::NewMap() {
    fileName_ = SjisToUtf8(kDefaultFileNameSjis);
    Notify(&DocumentEvents::CaptionChanged);
    scrollColumn_ = 0;
    scrollRow_ = 0;
    ClearMap();
    // The layers are emptied at the old size first, then shrunk to 640 x 480; the doll's start and
    // the comment are left as they were.
    ResizeMap(kMinMapWidth, kMinMapHeight);
    Notify(&DocumentEvents::SizeChanged);
    settings_ = StageSettings{};
    Notify(&DocumentEvents::SettingsChanged);
}

ChipPalette& MapDocument::PaletteFor(PaletteId id) {
    return id == PaletteId::kChips40 ? palette40_ : palette80_;
}

const ChipPalette& MapDocument::Palette(PaletteId id) const {
    return id == PaletteId::kChips40 ? palette40_ : palette80_;
}

bool MapDocument::CreatePalette(PaletteId id, int sheetWidth, int sheetHeight) {
    const auto table = id == PaletteId::kChips40 ? Palette40Table() : Palette80Table();
    return PaletteFor(id).CreateFromTable(table, sheetWidth, sheetHeight);
}

bool MapDocument::ClickPalette(PaletteId id, int x, int y) {
    ChipPalette& clicked = PaletteFor(id);
    // SelectAt fills selection_ itself on a hit; only then does this palette take the active frame
    // from the other, and the palettes are redrawn either way.
    const bool selected = clicked.SelectAt(x, y, selection_, trace_);
    if (selected) {
        clicked.SetActive(true);
        PaletteFor(id == PaletteId::kChips40 ? PaletteId::kChips80 : PaletteId::kChips40)
            .SetActive(false);
    }
    Notify(&DocumentEvents::PalettesChanged);
    return selected;
}

void MapDocument::ScrollLeft() {
    if (scrollColumn_ > 0) --scrollColumn_;
    Notify(&DocumentEvents::ViewChanged);
}

void MapDocument::ScrollRight() {
    // Stops once the view's right edge reaches the map's: a 20-column map scrolls to column 4 at
    // most.
    if (scrollColumn_ < GetCellCount().first - kViewColumns) ++scrollColumn_;
    Notify(&DocumentEvents::ViewChanged);
}

void MapDocument::ScrollUp() {
    if (scrollRow_ > 0) --scrollRow_;
    Notify(&DocumentEvents::ViewChanged);
}

void MapDocument::ScrollDown() {
    if (scrollRow_ < GetCellCount().second - kViewRows) ++scrollRow_;
    Notify(&DocumentEvents::ViewChanged);
}

void MapDocument::ApplySizeDialog(std::string_view width, std::string_view height) {
    const std::int32_t newWidth = MapWidthFromDialog(ParseNumberField(width));
    const std::int32_t newHeight = MapHeightFromDialog(ParseNumberField(height));
    ResizeMap(newWidth, newHeight);
    // SizeChanged is sent even when ResizeMap refuses the size, so the dialog boxes are rewritten
    // with the size the document kept.
    Notify(&DocumentEvents::SizeChanged);
}

void MapDocument::ApplyDollDialog(std::string_view x, std::string_view y) {
    dollX_ = ClampDollX(ParseNumberField(x));
    dollY_ = ClampDollY(ParseNumberField(y));
    Notify(&DocumentEvents::DollChanged);
}

void MapDocument::ApplyConfigDialog(std::string_view par, std::string_view timeLimit,
                                    std::string_view background, std::string_view music) {
    settings_ = {ClampSetting(ParseNumberField(par)), ClampSetting(ParseNumberField(timeLimit)),
                 ClampSetting(ParseNumberField(background)), ClampSetting(ParseNumberField(music))};
    Notify(&DocumentEvents::SettingsChanged);
}

void MapDocument::ApplyCommentDialog(std::string_view sjis) {
    // Cut to 255 bytes, one below the 256 that a loaded map's comment may keep.
    comment_ = CutSjis(sjis, kMaxDialogCommentBytes);
    Notify(&DocumentEvents::CommentChanged);
}

void MapDocument::SetDollNotSet(bool notSet) {
    dollNotSet_ = notSet;
    Notify(&DocumentEvents::DollBoxChanged);
}

std::string MapDocument::CaptionUtf8() const {
    return SjisToUtf8(kTitleSjis) + " [" + fileName_ + "]";
}

void MapDocument::Notify(void (DocumentEvents::*hook)()) {
    // Calls the chosen hook through the pointer to member; without an events object every change
    // goes unreported.
    if (events_ != nullptr) (events_->*hook)();
}

}  // namespace editor
