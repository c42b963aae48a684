/*
 * Checks ChipPalette and its use through MapDocument: how a palette code splits into a layer and a
 * value, how a table laid on a 512-pixel sheet becomes a square grid of places, which sheets and
 * tables are refused, how a click on the half-size palette picks a place and moves the cursor,
 * what a selection traces, and where FindChip finds a chip. Palette40 and Palette80 build the two
 * palettes the tests start from. The expected rows, coordinates and cursors all follow from one
 * grid: 12 places a row at a 40-pixel pitch, or 6 a row at 80.
 */
#include "editor/src/ChipPalette.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/src/MapDocument.h"

namespace editor {
namespace {

// The first argument is the on-screen cell, and the sheet pitch is twice that, so 20 gives 12
// places of 40 pixels across 480 pixels of the sheet.
ChipPalette Palette40() {
    ChipPalette palette(20, false);
    EXPECT_TRUE(palette.CreateFromTable(Palette40Table(), 512, 512));
    return palette;
}

// A cell of 40 gives an 80-pixel pitch, 6 places a row.
ChipPalette Palette80() {
    ChipPalette palette(40, true);
    EXPECT_TRUE(palette.CreateFromTable(Palette80Table(), 512, 512));
    return palette;
}

TEST(ChipPalette, CodesNameTheLayerAndValue) {
    struct Case { std::int32_t code, key, value; };
    // Codes from 2000 up are large chips, 1000 to 1999 are blocks and lower codes are objects,
    // each value being the code less its layer's base. Read unsigned, -1 lands in the large range
    // and gives -1 - 2000 = -2001.
    for (const Case& c : {Case{2000, kLargeLayer, 0}, {2205, kLargeLayer, 205},
                          {1000, kBlockLayer, 0}, {1999, kBlockLayer, 999},
                          {999, kObjectLayer, 999}, {0, kObjectLayer, 0},
                          {-1, kLargeLayer, -2001}}) {  // compared unsigned
        EXPECT_EQ(DecodePaletteCode(c.code), std::make_pair(c.key, c.value)) << c.code;
    }
}

TEST(ChipPalette, BuildsPlacesOnTheSheetGrid) {
    const ChipPalette small = Palette40();
    // 144 places are 12 rows of 12. Index 12 * 2 + 3 is row 2, column 3, at (3 * 40, 2 * 40) =
    // (120, 80). The large palette's 36 places are 6 rows of 6, where index 8 is row 1, column 2,
    // at (160, 80).
    ASSERT_EQ(small.Entries().size(), 144u);
    EXPECT_EQ(small.Entries()[0], (PaletteEntry{2, 0, 0, kBlockLayer}));
    EXPECT_EQ(small.Entries()[12 * 2 + 3], (PaletteEntry{100, 120, 80, kObjectLayer}));
    EXPECT_EQ(small.Entries()[143], (PaletteEntry{0, 440, 440, kBlockLayer}));

    const ChipPalette large = Palette80();
    ASSERT_EQ(large.Entries().size(), 36u);
    EXPECT_EQ(large.Entries()[6 + 2], (PaletteEntry{81, 160, 80, kLargeLayer}));
    EXPECT_EQ(large.Entries()[35], (PaletteEntry{0, 400, 400, kLargeLayer}));
}

// Every place of a palette as "<layer><value>" (O object, B block, L large), "-" for a blank
// place of the palette's own blank layer, one string per row.
std::vector<std::string> PlaceRows(const ChipPalette& palette, std::int32_t blankLayer) {
    // Rows are sized by places per row, so the grid is taken to be square; each place's sheet
    // position is also checked against its index as column times pitch and row times pitch.
    const int n = palette.PlacesPerRow();
    const int pitch = palette.Cell() * 2;
    std::vector<std::string> rows(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < palette.Entries().size(); ++i) {
        const PaletteEntry& entry = palette.Entries()[i];
        const int column = static_cast<int>(i) % n;
        const int row = static_cast<int>(i) / n;
        EXPECT_EQ(std::make_pair(entry.chipX, entry.chipY), std::make_pair(column * pitch, row * pitch))
            << "place " << i;
        std::string& text = rows[static_cast<std::size_t>(row)];
        if (column > 0) text += ' ';
        if (entry.value == 0 && entry.layerKey == blankLayer) {
            text += '-';
        } else {
            // Indexes the letters by layer key, so keys must be 0, 1 or 2; a zero value on a layer
            // other than the blank one prints as, for example, O0.
            text += "OBL"[entry.layerKey] + std::to_string(entry.value);
        }
    }
    return rows;
}

TEST(ChipPalette, EveryPlacePutsItsOwnChip) {
    EXPECT_EQ(PlaceRows(Palette40(), kBlockLayer), (std::vector<std::string>{
        "B2 B4 B6 B161 B8 B9 B141 B142 B202 B204 B206 -",
        "B14 B13 B32 B38 B37 B36 B82 B92 B210 B208 - -",
        "O1 O2 O3 O100 - - - - - - - -",
        "B71 B72 B73 B74 B75 B76 B77 B78 - - - -",
        "O26 O22 O27 O23 O24 O20 O25 O21 - - - -",
        "B41 B42 B43 B44 O71 O72 O73 O74 - - - -",
        "O34 O36 O35 O31 O33 O32 B182 B183 B184 B185 - -",
        "B51 B131 - B16 - O91 - - - - - -",
        "B114 B115 B116 B117 B112 B113 B118 B119 B171 - - -",
        "B123 B124 B122 B125 B152 B153 O90 B221 B222 - - -",
        "O12 O11 O41 O43 O42 - - - - - - -",
        "O54 O64 O82 O112 O125 O126 O132 O146 - - - -",
    }));
    EXPECT_EQ(PlaceRows(Palette80(), kLargeLayer), (std::vector<std::string>{
        "L1 L3 L5 L201 L203 L205",
        "L12 L11 L81 L91 - -",
        "L31 L35 L34 L33 L163 L164",
        "L61 L62 L63 L15 - -",
        "L192 L193 L194 L195 - -",
        "- - - - - -",
    }));
}

// Each refusal leaves the palette without places, so SelectAt then misses and FindChip falls back
// to (0, 0).
TEST(ChipPalette, RefusesASheetOrTableThatDoesNotFit) {
    ChipPalette palette(20, false);
    EXPECT_FALSE(palette.CreateFromTable(Palette40Table(), 511, 512));
    EXPECT_FALSE(palette.CreateFromTable(Palette40Table(), 512, 0));
    EXPECT_FALSE(palette.CreateFromTable({}, 512, 512));
    EXPECT_FALSE(palette.CreateFromTable(Palette40Table().first(100), 512, 512));
    EXPECT_TRUE(palette.Entries().empty());
    ChipSelection selection;
    EXPECT_FALSE(palette.SelectAt(5, 5, selection, nullptr));
    EXPECT_EQ(palette.FindChip(kBlockLayer, 2), std::make_pair(0, 0));

    // A fresh MapDocument already takes clicks on both palettes, as the activation test shows, so
    // the miss after the 256-pixel sheet means a refused CreatePalette empties the palette it was
    // asked to rebuild.
    MapDocument doc;
    EXPECT_FALSE(doc.CreatePalette(PaletteId::kChips80, 256, 256));
    EXPECT_FALSE(doc.ClickPalette(PaletteId::kChips80, 5, 5));
    EXPECT_TRUE(doc.CreatePalette(PaletteId::kChips80, 512, 512));
    EXPECT_TRUE(doc.ClickPalette(PaletteId::kChips80, 5, 5));
}

// Clicks are in screen pixels, half the sheet pitch. On the small palette, (25, 45) is column 25 /
// 20 = 1 and row 45 / 20 = 2, place 25. That place is O2 at sheet (40, 80), with the cursor at
// (20, 40). A column or row of 12 (6 on the large palette), or a negative coordinate, misses.
TEST(ChipPalette, SelectAtTakesThePlaceUnderThePointWithinTheGrid) {
    struct Case { bool large; int x, y; bool selects; ChipSelection selection; int cursorX, cursorY; };
    const Case cases[] = {
        {false, 25, 45, true, {2, 40, 80, kObjectLayer}, 20, 40},
        {false, 239, 239, true, {0, 440, 440, kBlockLayer}, 220, 220},
        {false, 0, 0, true, {2, 0, 0, kBlockLayer}, 0, 0},
        {false, 245, 10, false, {}, 0, 0},
        {false, 10, 240, false, {}, 0, 0},
        {false, -1, 10, false, {}, 0, 0},
        {true, 45, 5, true, {3, 80, 0, kLargeLayer}, 40, 0},
        {true, 239, 239, true, {0, 400, 400, kLargeLayer}, 200, 200},
        {true, 240, 10, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case builds its own palette, so a cursor moved by an earlier case cannot carry into
        // the next; a miss leaves the fresh cursor at (0, 0).
        ChipPalette palette = c.large ? Palette80() : Palette40();
        ChipSelection selection;
        EXPECT_EQ(palette.SelectAt(c.x, c.y, selection, nullptr), c.selects) << c.x << "," << c.y;
        EXPECT_EQ(selection, c.selection) << c.x << "," << c.y;
        EXPECT_EQ(std::make_pair(palette.CursorX(), palette.CursorY()),
                  std::make_pair(c.cursorX, c.cursorY));
    }
}

TEST(ChipPalette, SelectionIsTraced) {
    ChipPalette palette = Palette40();
    ChipSelection selection;
    std::ostringstream trace;
    palette.SelectAt(25, 45, selection, &trace);
    palette.SelectAt(300, 45, selection, &trace);
    // Only the hit writes a line, giving value, sheet x, sheet y and layer key; the miss at x 300
    // writes nothing.
    EXPECT_EQ(trace.str(), "data : 2 40 80 0\n");
}

// For both palettes, FindChip reports a place's grid position times 40. The first blank, B0, is at
// row 0, column 11, so (440, 0); O146 at row 11, column 7 gives (280, 440). A code with no place
// gives (0, 0), the same pair as B2's real place.
TEST(ChipPalette, FindChipGivesTheFirstPlaceWithKeyAndValue) {
    const ChipPalette small = Palette40();
    EXPECT_EQ(small.FindChip(kBlockLayer, 0), std::make_pair(440, 0));  // the first blank
    EXPECT_EQ(small.FindChip(kObjectLayer, 5), std::make_pair(0, 0));
    EXPECT_EQ(small.FindChip(kObjectLayer, 2), std::make_pair(40, 80));
    EXPECT_EQ(small.FindChip(kBlockLayer, 2), std::make_pair(0, 0));
    EXPECT_EQ(small.FindChip(kObjectLayer, 146), std::make_pair(280, 440));
    EXPECT_EQ(small.FindChip(kLargeLayer, 1), std::make_pair(0, 0));  // no large chips here

    // On the large palette this is half the sheet position: L195 at row 4, column 3 gives (120,
    // 160), against (240, 320) on the sheet.
    const ChipPalette large = Palette80();  // the caller doubles these
    EXPECT_EQ(large.FindChip(kLargeLayer, 0), std::make_pair(160, 40));
    EXPECT_EQ(large.FindChip(kLargeLayer, 195), std::make_pair(120, 160));
    EXPECT_EQ(large.FindChip(kLargeLayer, 21), std::make_pair(0, 0));  // the goal has no place
}

TEST(ChipPalette, ASelectingClickActivatesItsPaletteAndAMissChangesNothing) {
    MapDocument doc;
    // (250, 5) lies past the 12 columns of 20 screen pixels, so it misses.
    EXPECT_FALSE(doc.ClickPalette(PaletteId::kChips40, 250, 5));
    EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_EQ(doc.Selection(), ChipSelection{});

    EXPECT_TRUE(doc.ClickPalette(PaletteId::kChips40, 25, 45));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_FALSE(doc.Palette(PaletteId::kChips80).Active());
    EXPECT_EQ(doc.Selection(), (ChipSelection{2, 40, 80, kObjectLayer}));

    // Only one palette is active at a time: a hit on the other palette takes the activity from the
    // first.
    EXPECT_TRUE(doc.ClickPalette(PaletteId::kChips80, 5, 5));
    EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_TRUE(doc.Palette(PaletteId::kChips80).Active());
}

}  // namespace
}  // namespace editor
