#include "editor/src/ChipPalette.h"

#include <gtest/gtest.h>

#include <sstream>

#include "editor/src/MapDocument.h"

namespace editor {
namespace {

ChipPalette Palette40() {
    ChipPalette palette(20, false);
    EXPECT_TRUE(palette.CreateFromTable(Palette40Table(), 512, 512));
    return palette;
}

ChipPalette Palette80() {
    ChipPalette palette(40, true);
    EXPECT_TRUE(palette.CreateFromTable(Palette80Table(), 512, 512));
    return palette;
}

TEST(ChipPalette, CodesNameTheLayerAndValue) {
    struct Case { std::int32_t code, key, value; };
    for (const Case& c : {Case{2000, kLargeLayer, 0}, {2205, kLargeLayer, 205},
                          {1000, kBlockLayer, 0}, {1999, kBlockLayer, 999},
                          {999, kObjectLayer, 999}, {0, kObjectLayer, 0},
                          {-1, kLargeLayer, -2001}}) {  // compared unsigned
        EXPECT_EQ(DecodePaletteCode(c.code), std::make_pair(c.key, c.value)) << c.code;
    }
}

TEST(ChipPalette, BuildsPlacesOnTheSheetGrid) {
    const ChipPalette small = Palette40();
    ASSERT_EQ(small.Entries().size(), 144u);
    EXPECT_EQ(small.Entries()[0], (PaletteEntry{2, 0, 0, kBlockLayer}));
    EXPECT_EQ(small.Entries()[12 * 2 + 3], (PaletteEntry{100, 120, 80, kObjectLayer}));
    EXPECT_EQ(small.Entries()[143], (PaletteEntry{0, 440, 440, kBlockLayer}));

    const ChipPalette large = Palette80();
    ASSERT_EQ(large.Entries().size(), 36u);
    EXPECT_EQ(large.Entries()[6 + 2], (PaletteEntry{81, 160, 80, kLargeLayer}));
    EXPECT_EQ(large.Entries()[35], (PaletteEntry{0, 400, 400, kLargeLayer}));
}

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

    MapDocument doc;
    EXPECT_FALSE(doc.CreatePalette(PaletteId::kChips80, 256, 256));
    EXPECT_FALSE(doc.ClickPalette(PaletteId::kChips80, 5, 5));
    EXPECT_TRUE(doc.CreatePalette(PaletteId::kChips80, 512, 512));
    EXPECT_TRUE(doc.ClickPalette(PaletteId::kChips80, 5, 5));
}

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
    EXPECT_EQ(trace.str(), "data : 2 40 80 0\n");
}

TEST(ChipPalette, FindChipGivesTheFirstPlaceWithKeyAndValue) {
    const ChipPalette small = Palette40();
    EXPECT_EQ(small.FindChip(kBlockLayer, 0), std::make_pair(440, 0));  // the first blank
    EXPECT_EQ(small.FindChip(kObjectLayer, 5), std::make_pair(0, 0));
    EXPECT_EQ(small.FindChip(kObjectLayer, 2), std::make_pair(40, 80));
    EXPECT_EQ(small.FindChip(kBlockLayer, 2), std::make_pair(0, 0));
    EXPECT_EQ(small.FindChip(kObjectLayer, 146), std::make_pair(280, 440));
    EXPECT_EQ(small.FindChip(kLargeLayer, 1), std::make_pair(0, 0));  // no large chips here

    const ChipPalette large = Palette80();  // the caller doubles these
    EXPECT_EQ(large.FindChip(kLargeLayer, 0), std::make_pair(160, 40));
    EXPECT_EQ(large.FindChip(kLargeLayer, 195), std::make_pair(120, 160));
    EXPECT_EQ(large.FindChip(kLargeLayer, 21), std::make_pair(0, 0));  // the goal has no place
}

TEST(ChipPalette, ASelectingClickActivatesItsPaletteAndAMissChangesNothing) {
    MapDocument doc;
    EXPECT_FALSE(doc.ClickPalette(PaletteId::kChips40, 250, 5));
    EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_EQ(doc.Selection(), ChipSelection{});

    EXPECT_TRUE(doc.ClickPalette(PaletteId::kChips40, 25, 45));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_FALSE(doc.Palette(PaletteId::kChips80).Active());
    EXPECT_EQ(doc.Selection(), (ChipSelection{2, 40, 80, kObjectLayer}));

    EXPECT_TRUE(doc.ClickPalette(PaletteId::kChips80, 5, 5));
    EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    EXPECT_TRUE(doc.Palette(PaletteId::kChips80).Active());
}

}  // namespace
}  // namespace editor
