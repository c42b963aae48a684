/*
 * Tests the map document's editing model through its public calls. Palette clicks choose a chip,
 * and clicks in the 640 by 480 view put or pick chips on three layers of 40-pixel cells. Scrolling
 * shifts which map cells the view addresses, and the dialogs feed clamped numbers, sizes and
 * comment text into the document. The helpers turn palette places and view cells into client
 * pixels, so each test reads in cell units. Tests that pass a RecordingEvents object also check
 * which notifications the document emits, and sometimes in what order.
 */
#include "editor/src/MapDocument.h"

#include <gtest/gtest.h>

#include "editor/src/DialogRules.h"
#include "editor/src/EditorTexts.h"
#include "EditorTestSupport.h"

namespace editor {
namespace {

using test::RecordingEvents;

// Client points of palette places and view cells.
void Pick40(MapDocument& doc, int column, int row) {
    // Small-chip places are 20 client pixels apart and +5 lands inside one, but the stored chip
    // position is 40 per place, so place (3, 2) gives the star at (120, 80).
    ASSERT_TRUE(doc.ClickPalette(PaletteId::kChips40, column * 20 + 5, row * 20 + 5));
}
void Pick80(MapDocument& doc, int column, int row) {
    // Large places are 40 client pixels apart and store 80 per place, so place (1, 0) selects the
    // chip at (80, 0).
    ASSERT_TRUE(doc.ClickPalette(PaletteId::kChips80, column * 40 + 5, row * 40 + 5));
}
// View cells are 40 pixels wide. PutAt's +1 hits a cell's top-left pixel and PickAt's +39 hits its
// last one, so together they check that the whole cell maps to the same map cell.
bool PutAt(MapDocument& doc, int column, int row) { return doc.PutChip(column * 40 + 1, row * 40 + 1); }
bool PickAt(MapDocument& doc, int column, int row) { return doc.PickChip(column * 40 + 39, row * 40 + 39); }

TEST(MapDocument, StartsAsAnEmpty640By480MapWithTheFirstLargeChip) {
    MapDocument doc;
    // 640 / 40 by 480 / 40 gives 16 by 12 = 192 cells, the length every layer vector has.
    EXPECT_EQ(doc.GetCellCount(), std::make_pair(16, 12));
    for (LayerKey key : {kObjectLayer, kBlockLayer, kLargeLayer}) {
        EXPECT_EQ(doc.Layer(key), std::vector<MapCell>(192));
    }
    // The start is the large chip 1 at sheet position (0, 0), with the large palette active.
    EXPECT_EQ(doc.Selection(), (ChipSelection{1, 0, 0, kLargeLayer}));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips80).Active());
    EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_EQ(doc.Settings(), (StageSettings{10, 300, 0, 0}));
    // The doll starts at the view's middle with its not-set box checked.
    EXPECT_EQ(std::make_tuple(doc.DollX(), doc.DollY(), doc.DollNotSet()),
              std::make_tuple(320, 240, true));
    EXPECT_EQ(doc.Comment(), kDefaultCommentSjis);
    EXPECT_EQ(doc.FileName(), "そるねるマップ");
    EXPECT_EQ(doc.CaptionUtf8(), "そるねるエディタ [そるねるマップ]");
}

TEST(MapDocument, PutChipFillsOnlyTheSelectedLayerAndTheEraserEmptiesAllThree) {
    MapDocument doc;
    // The three puts hit the same cell but land in different layers, so none overwrites another.
    ASSERT_TRUE(PutAt(doc, 3, 2));  // the first large chip
    Pick40(doc, 0, 0);              // block 2
    ASSERT_TRUE(PutAt(doc, 3, 2));
    Pick40(doc, 3, 2);  // star
    ASSERT_TRUE(PutAt(doc, 3, 2));
    EXPECT_EQ(doc.CellAt(kLargeLayer, 3, 2), (MapCell{1, 0, 0}));
    EXPECT_EQ(doc.CellAt(kBlockLayer, 3, 2), (MapCell{2, 0, 0}));
    EXPECT_EQ(doc.CellAt(kObjectLayer, 3, 2), (MapCell{100, 120, 80}));
    EXPECT_EQ(doc.CellAt(kLargeLayer, 4, 2), MapCell{});

    // Place (11, 0) holds no chip. Choosing it selects value 0 at 440 = 11 * 40 on the block
    // layer, and putting that empties the cell in all three layers while keeping that chip
    // position.
    Pick40(doc, 11, 0);  // a blank place: the eraser
    EXPECT_EQ(doc.Selection(), (ChipSelection{0, 440, 0, kBlockLayer}));
    ASSERT_TRUE(PutAt(doc, 3, 2));
    for (LayerKey key : {kObjectLayer, kBlockLayer, kLargeLayer}) {
        EXPECT_EQ(doc.CellAt(key, 3, 2), (MapCell{0, 440, 0})) << key;
    }
}

TEST(MapDocument, PointsOutsideTheViewChangeNothing) {
    MapDocument doc;
    // The view spans x 0..639 and y 0..479, so each point is one pixel outside it.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 480}}) {
        EXPECT_FALSE(doc.PutChip(x, y));
        EXPECT_FALSE(doc.PickChip(x, y));
    }
    EXPECT_EQ(doc.Layer(kLargeLayer), std::vector<MapCell>(192));
    // The failed picks leave ChipSelection{}, which must therefore equal the starting selection
    // checked in the first test.
    EXPECT_EQ(doc.Selection(), ChipSelection{});
}

TEST(MapDocument, PickChipPrefersObjectThenBlockThenLargeAndSwitchesPalettes) {
    MapDocument doc;
    // Cell (0, 0) ends with all three layers, (1, 0) with large and block, and (2, 0) with large
    // only, so each pick below exercises one level of the preference.
    Pick80(doc, 1, 0);  // large 3 at (80, 0)
    PutAt(doc, 0, 0);
    PutAt(doc, 1, 0);
    PutAt(doc, 2, 0);
    Pick40(doc, 1, 0);  // block 4 at (40, 0)
    PutAt(doc, 0, 0);
    PutAt(doc, 1, 0);
    Pick40(doc, 1, 10);  // object 11, player start, at (40, 400)
    PutAt(doc, 0, 0);

    ASSERT_TRUE(PickAt(doc, 0, 0));
    EXPECT_EQ(doc.Selection(), (ChipSelection{11, 40, 400, kObjectLayer}));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_FALSE(doc.Palette(PaletteId::kChips80).Active());
    // The small palette's cursor is in client pixels: place (1, 10) at 20 per place gives (20,
    // 200).
    EXPECT_EQ(doc.Palette(PaletteId::kChips40).CursorX(), 20);
    EXPECT_EQ(doc.Palette(PaletteId::kChips40).CursorY(), 200);

    ASSERT_TRUE(PickAt(doc, 1, 0));
    EXPECT_EQ(doc.Selection(), (ChipSelection{4, 40, 0, kBlockLayer}));

    ASSERT_TRUE(PickAt(doc, 2, 0));
    EXPECT_EQ(doc.Selection(), (ChipSelection{3, 80, 0, kLargeLayer}));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips80).Active());
    EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    // Large place (1, 0) at 40 per place puts the cursor at (40, 0).
    EXPECT_EQ(doc.Palette(PaletteId::kChips80).CursorX(), 40);
    EXPECT_EQ(doc.Palette(PaletteId::kChips80).CursorY(), 0);
}

TEST(MapDocument, PickingAnEmptyCellSelectsNothingAndThenErases) {
    RecordingEvents events;
    MapDocument doc(&events);
    PutAt(doc, 5, 5);
    // Cell (6, 6) is empty in every layer.
    ASSERT_TRUE(PickAt(doc, 6, 6));
    EXPECT_EQ(doc.Selection(), (ChipSelection{0, 0, 0, kNoLayer}));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips80).Active());  // the palettes keep their states
    // The exact order of notifications is pinned, so adding or reordering one fails this check.
    EXPECT_EQ(events.log, (std::vector<std::string>{"palettes", "view", "view", "palettes"}));

    // With nothing selected the put still reports success and turns the large chip put at (5, 5)
    // back into an empty cell.
    ASSERT_TRUE(PutAt(doc, 5, 5));
    EXPECT_EQ(doc.CellAt(kLargeLayer, 5, 5), MapCell{});
}

TEST(MapDocument, ScrollingStaysInsideTheMapAndEditsFollowIt) {
    MapDocument doc;
    // A 640 by 480 map fits the view exactly, so scrolling has nowhere to go.
    doc.ScrollRight();
    doc.ScrollDown();
    EXPECT_EQ(std::make_pair(doc.ScrollColumn(), doc.ScrollRow()), std::make_pair(0, 0));

    ASSERT_TRUE(doc.ResizeMap(800, 600));  // 20 x 15 cells
    for (int i = 0; i < 10; ++i) {
        doc.ScrollRight();
        doc.ScrollDown();
    }
    // 20 - 16 = 4 columns and 15 - 12 = 3 rows is the farthest scroll, and the extra steps stop
    // there.
    EXPECT_EQ(std::make_pair(doc.ScrollColumn(), doc.ScrollRow()), std::make_pair(4, 3));
    // View cell (15, 11) plus scroll (4, 3) is map cell (19, 14).
    ASSERT_TRUE(PutAt(doc, 15, 11));
    EXPECT_EQ(doc.CellAt(kLargeLayer, 19, 14).value, 1);

    for (int i = 0; i < 10; ++i) {
        doc.ScrollLeft();
        doc.ScrollUp();
    }
    EXPECT_EQ(std::make_pair(doc.ScrollColumn(), doc.ScrollRow()), std::make_pair(0, 0));
}

TEST(MapDocument, ResizeKeepsTheOverlapAndRefusesSizesItCannotEdit) {
    MapDocument doc;
    ASSERT_TRUE(doc.ResizeMap(2400, 2400));
    Pick40(doc, 0, 0);
    PutAt(doc, 15, 11);
    // 60 - 16 = 44 and 60 - 12 = 48 reach the far corner of the 60 by 60 cell map.
    for (int i = 0; i < 44; ++i) doc.ScrollRight();
    for (int i = 0; i < 48; ++i) doc.ScrollDown();
    PutAt(doc, 15, 11);  // cell (59, 59)
    ASSERT_EQ(doc.CellAt(kBlockLayer, 59, 59).value, 2);

    // Shrinking resets the scroll and keeps only cells inside the new size. Cell (59, 59) is
    // dropped, so growing again does not bring it back.
    ASSERT_TRUE(doc.ResizeMap(640, 480));
    EXPECT_EQ(std::make_pair(doc.ScrollColumn(), doc.ScrollRow()), std::make_pair(0, 0));
    EXPECT_EQ(doc.CellAt(kBlockLayer, 15, 11).value, 2);
    ASSERT_TRUE(doc.ResizeMap(2400, 2400));
    EXPECT_EQ(doc.CellAt(kBlockLayer, 15, 11).value, 2);
    EXPECT_EQ(doc.CellAt(kBlockLayer, 59, 59), MapCell{});

    // Each size breaks a rule: below 640 or 480, above 2400, not a multiple of 40, or negative.
    // The map keeps its size.
    for (auto [w, h] : {std::pair{600, 480}, {640, 440}, {2440, 480}, {640, 2440}, {660, 480}, {-640, 480}}) {
        EXPECT_FALSE(doc.ResizeMap(w, h)) << w << " x " << h;
    }
    EXPECT_EQ(doc.MapWidth(), 2400);
}

TEST(MapDocument, SizeDialogMakesWholeCellsWithinTheEditorsRange) {
    struct Case { const char* width; const char* height; std::int32_t w, h; };
    // The dialog rounds down to whole 40-pixel cells and clamps into 640..2400 by 480..2400. So
    // 500 becomes 480, 2399 becomes 2360, 639 and 479 rise to the minimum, and an empty or
    // negative text gives the minimum. 99999999999 saturates and then clamps to 2400.
    const Case cases[] = {
        {"1000", "500", 1000, 480}, {"5000", "5000", 2400, 2400}, {"600", "479", 640, 480},
        {"639", "519", 640, 480},   {"2399", "2399", 2360, 2360}, {"", "", 640, 480},
        {"-800", "-1", 640, 480},   {"99999999999", "480", 2400, 480},
    };
    for (const Case& c : cases) {
        RecordingEvents events;
        MapDocument doc(&events);
        doc.ResizeMap(2400, 2400);
        // Starting large and scrolled lets the check below show that the dialog resets the scroll.
        doc.ScrollRight();
        doc.ApplySizeDialog(c.width, c.height);
        EXPECT_EQ(std::make_pair(doc.MapWidth(), doc.MapHeight()), std::make_pair(c.w, c.h))
            << c.width << " x " << c.height;
        EXPECT_EQ(doc.ScrollColumn(), 0);
        EXPECT_TRUE(events.Saw("size"));
    }
}

TEST(MapDocument, DialogValuesAreClamped) {
    MapDocument doc;
    struct DollCase { const char* x; const char* y; std::int32_t wantX, wantY; };
    // X accepts 0..640 and Y accepts 0..480. An out-of-range value falls back to 320 or 240 rather
    // than to the nearest edge. Texts are read by leading digits, so "" is 0 and "12px" is 12.
    for (const DollCase& c : {DollCase{"641", "481", 320, 240}, {"640", "480", 640, 480},
                              {"-1", "-1", 320, 240}, {"0", "0", 0, 0}, {"", "12px", 0, 12},
                              {"99999999999", "-99999999999", 320, 240}}) {
        doc.ApplyDollDialog(c.x, c.y);
        EXPECT_EQ(std::make_pair(doc.DollX(), doc.DollY()), std::make_pair(c.wantX, c.wantY))
            << c.x << ", " << c.y;
    }

    // Each of the four settings is clamped into 0..999: 1234 and 1000 become 999, and -5 becomes
    // 0.
    doc.ApplyConfigDialog("1234", "-5", "999", "1000");
    EXPECT_EQ(doc.Settings(), (StageSettings{999, 0, 999, 999}));
    doc.ApplyConfigDialog("99999999999", "-99999999999", "12abc", "");
    EXPECT_EQ(doc.Settings(), (StageSettings{999, 0, 12, 0}));
}

// The doll dialog's box asks only for itself to be shown again: its X and Y boxes keep what
// the user typed there, and OK reads them afterwards.
TEST(MapDocument, TheDollBoxLeavesThePositionBoxesAlone) {
    RecordingEvents events;
    MapDocument doc(&events);
    // Clearing the box emits only "doll box" and does not move the doll.
    doc.SetDollNotSet(false);
    EXPECT_EQ(events.log, std::vector<std::string>{"doll box"});
    EXPECT_FALSE(doc.DollNotSet());
    EXPECT_EQ(std::make_pair(doc.DollX(), doc.DollY()), std::make_pair(320, 240));
    events.log.clear();
    // OK in the dialog emits "doll" and stores the typed values.
    doc.ApplyDollDialog("100", "200");
    EXPECT_EQ(events.log, std::vector<std::string>{"doll"});
    EXPECT_EQ(std::make_tuple(doc.DollX(), doc.DollY(), doc.DollNotSet()), std::make_tuple(100, 200, false));
}

TEST(MapDocument, NumberFieldsReadLeadingDigitsAndSaturate) {
    struct Case { const char* text; std::int32_t value; };
    // The parser reads an optional sign and the leading digits, stops at the first other
    // character, and saturates at the int32 limits. No digits gives 0.
    for (const Case& c : {Case{"", 0}, {"abc", 0}, {"42", 42}, {"42x7", 42}, {"-17", -17},
                          {"+5", 5}, {"-", 0}, {"2147483647", 2147483647},
                          {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1},
                          {"-2147483649", -2147483647 - 1},
                          {"123456789012345678901234567890", 2147483647}}) {
        EXPECT_EQ(ParseNumberField(c.text), c.value) << c.text;
    }
}

TEST(MapDocument, CommentFromTheDialogKeepsAtMost255BytesAndWholeCharacters) {
    MapDocument doc;
    // Comments from the dialog are capped at 255 bytes; loaded ones keep up to 256.
    doc.ApplyCommentDialog(std::string(300, 'a'));
    EXPECT_EQ(doc.Comment(), std::string(255, 'a'));
    // A two-byte character that would straddle the cut is left out whole.
    doc.ApplyCommentDialog(std::string(254, 'a') + "\x83\x5c" + "b");
    EXPECT_EQ(doc.Comment(), std::string(254, 'a'));
    // An empty comment is stored as empty.
    doc.ApplyCommentDialog("");
    EXPECT_EQ(doc.Comment(), "");
}

TEST(MapDocument, NewMapResetsSizeCellsSettingsAndNameButKeepsDollAndComment) {
    RecordingEvents events;
    MapDocument doc(&events);
    doc.ResizeMap(1200, 1200);
    PutAt(doc, 2, 2);
    doc.ScrollDown();
    doc.ApplyConfigDialog("5", "6", "7", "8");
    doc.ApplyDollDialog("10", "20");
    doc.SetDollNotSet(false);
    doc.ApplyCommentDialog("note");
    events.log.clear();

    // Each hook checked below must fire at least once; their order is not pinned here.
    doc.NewMap();
    EXPECT_EQ(std::make_pair(doc.MapWidth(), doc.MapHeight()), std::make_pair(640, 480));
    EXPECT_EQ(doc.Layer(kLargeLayer), std::vector<MapCell>(192));
    EXPECT_EQ(doc.ScrollRow(), 0);
    EXPECT_EQ(doc.Settings(), StageSettings{});
    EXPECT_EQ(doc.FileName(), "そるねるマップ");
    EXPECT_EQ(std::make_tuple(doc.DollX(), doc.DollY(), doc.DollNotSet()),
              std::make_tuple(10, 20, false));
    EXPECT_EQ(doc.Comment(), "note");
    for (const char* hook : {"caption", "size", "settings", "view"}) EXPECT_TRUE(events.Saw(hook)) << hook;
}

TEST(MapDocument, ClearMapEmptiesEveryCellAndKeepsTheRest) {
    MapDocument doc;
    doc.ResizeMap(800, 600);
    doc.ApplyConfigDialog("1", "2", "3", "4");
    Pick40(doc, 3, 2);
    PutAt(doc, 1, 1);
    Pick40(doc, 11, 0);  // the eraser leaves a chip position in empty cells
    PutAt(doc, 2, 2);
    // Clearing returns every cell to MapCell{}, including the eraser's 440 position, and leaves
    // the size and settings alone.
    doc.ClearMap();
    for (LayerKey key : {kObjectLayer, kBlockLayer, kLargeLayer}) {
        // 800 / 40 by 600 / 40 = 20 by 15 = 300 cells.
        EXPECT_EQ(doc.Layer(key), std::vector<MapCell>(300));
    }
    EXPECT_EQ(doc.MapWidth(), 800);
    EXPECT_EQ(doc.Settings(), (StageSettings{1, 2, 3, 4}));
}

}  // namespace
}  // namespace editor
