// The map view and the palettes as the editor draws them, probed pixel by pixel over small
// made-up sheets whose colours say where each pixel came from.
#include "editor/src/MapView.h"

#include <gtest/gtest.h>

#include "formats/mapfile/MapFile.h"

namespace editor {
namespace {

const std::uint16_t kBackground = Rgb555(40, 40, 200);
const std::uint16_t kLargeLeft = Rgb555(200, 120, 0);
const std::uint16_t kLargeRight = Rgb555(240, 240, 0);
const std::uint16_t kBlock = Rgb555(160, 0, 160);
const std::uint16_t kRed = Rgb555(255, 0, 0);
const std::uint16_t kGreen = Rgb555(0, 255, 0);

// Sheets with colour key 0: the large chip at (0, 0) is orange on its left half and yellow on
// its right; the block chip at (0, 0) is purple with a black (keyed) hole in its middle.
EditorSheets MadeUpSheets() {
    EditorSheets sheets{Surface(512, 512), Surface(512, 512), Surface(640, 480)};
    sheets.large.FillRect(0, 0, 40, 80, kLargeLeft);
    sheets.large.FillRect(40, 0, 40, 80, kLargeRight);
    sheets.small.FillRect(0, 0, 40, 40, kBlock);
    sheets.small.FillRect(10, 10, 20, 20, 0);
    sheets.background.Clear(kBackground);
    for (Surface* s : {&sheets.small, &sheets.large, &sheets.background}) s->SetColorKey(0);
    return sheets;
}

struct ViewTest : ::testing::Test {
    EditorSheets sheets = MadeUpSheets();
    MapDocument doc;
    Surface view{kViewWidth, kViewHeight};

    void Render() { RenderMapView(doc, sheets, view); }
    // Paints the palette place at (column, row) into the cell at view (x, y).
    void Paint(PaletteId palette, int column, int row, int x, int y) {
        const int cell = doc.Palette(palette).Cell();
        ASSERT_TRUE(doc.ClickPalette(palette, column * cell + 1, row * cell + 1));
        ASSERT_TRUE(doc.PutChip(x, y));
    }
};

TEST_F(ViewTest, ChipsLieOverTheBackgroundAndTheirBlackShowsIt) {
    Paint(PaletteId::kChips80, 0, 0, 85, 85);    // large chip over cells (2, 2) to (3, 3)
    Paint(PaletteId::kChips40, 0, 0, 125, 125);  // a block on its lower-right quarter
    Paint(PaletteId::kChips40, 0, 0, 245, 85);   // a block alone in cell (6, 2)
    Render();
    EXPECT_EQ(view.Pixel(20, 20), kBackground);
    EXPECT_EQ(view.Pixel(100, 100), kLargeLeft);
    EXPECT_EQ(view.Pixel(125, 100), kLargeRight);
    EXPECT_EQ(view.Pixel(125, 125), kBlock) << "blocks lie above large chips";
    EXPECT_EQ(view.Pixel(140, 140), kLargeRight) << "the block's black hole shows the chip below";
    EXPECT_EQ(view.Pixel(245, 85), kBlock);
    EXPECT_EQ(view.Pixel(260, 100), kBackground) << "and the background where nothing is below";
}

TEST_F(ViewTest, ALargeChipLeftOfTheViewShowsItsRightHalf) {
    ASSERT_TRUE(doc.ResizeMap(800, 480));
    Paint(PaletteId::kChips80, 0, 0, 85, 85);  // cell (2, 2)
    doc.ScrollRight();
    doc.ScrollRight();
    doc.ScrollRight();  // column 2 is now just left of the view
    Render();
    EXPECT_EQ(view.Pixel(10, 100), kLargeRight);
    EXPECT_NE(view.Pixel(10, 100), kLargeLeft);
    EXPECT_EQ(view.Pixel(50, 100), kBackground);
}

TEST_F(ViewTest, RedEdgesFollowTheScrollPosition) {
    Render();  // a 16 x 12 map shows all four edges
    EXPECT_EQ(view.Pixel(1, 240), kRed);
    EXPECT_EQ(view.Pixel(320, 1), kRed);
    EXPECT_EQ(view.Pixel(638, 240), kRed);
    EXPECT_EQ(view.Pixel(320, 478), kRed);
    EXPECT_EQ(view.Pixel(320, 240), kGreen) << "the grid";
    EXPECT_EQ(view.Pixel(20, 20), kBackground);

    ASSERT_TRUE(doc.ResizeMap(720, 480));  // 18 columns
    doc.ScrollRight();
    Render();
    EXPECT_NE(view.Pixel(1, 240), kRed) << "scrolled right: no left edge";
    EXPECT_NE(view.Pixel(638, 240), kRed) << "the last column is not in view yet";
    EXPECT_EQ(view.Pixel(320, 1), kRed);
    doc.ScrollRight();
    Render();
    EXPECT_EQ(view.Pixel(638, 240), kRed);
}

// The goal (L21) and other codes without a palette place show place (0, 0)'s picture, but
// not its code tag: the tag's rows take the row below them. Picking one frames no place.
TEST_F(ViewTest, ACodeWithoutAPlaceShowsPlaceZeroWithoutItsTag) {
    const std::uint16_t kTag = Rgb555(250, 250, 240);
    sheets.large.FillRect(1, 1, 60, 20, kTag);  // "L1"
    sheets.small.FillRect(1, 1, 30, 10, kTag);  // "B2"
    mapfile::MapFile file;
    file.width = 640;
    file.height = 480;
    for (auto* layer : {&file.largeLayer, &file.blockLayer, &file.objectLayer}) layer->assign(192, 0);
    file.largeLayer[0] = 1;    // cell (0, 0): place (0, 0) itself
    file.largeLayer[4] = 21;   // cell (4, 0): the goal
    file.blockLayer[8] = 7;    // cell (8, 0): a block code without a place
    file.objectLayer[10] = 50; // cell (10, 0): an object code without a place
    ASSERT_TRUE(doc.LoadMapBytes(*mapfile::EncodeMap(file), true));
    Render();

    EXPECT_EQ(view.Pixel(20, 10), kTag) << "place (0, 0)'s own code keeps its tag";
    const auto tagPixels = [&](int left, int size) {
        int count = 0;
        for (int y = 0; y < size; ++y)
            for (int x = left; x < left + size; ++x) count += view.Pixel(x, y) == kTag;
        return count;
    };
    EXPECT_EQ(tagPixels(160, 80), 0);
    EXPECT_EQ(tagPixels(320, 40), 0);
    EXPECT_EQ(tagPixels(400, 40), 0);
    EXPECT_EQ(view.Pixel(180, 10), kLargeLeft) << "the picture goes on under the tag";
    EXPECT_EQ(view.Pixel(230, 10), kLargeRight);
    EXPECT_EQ(view.Pixel(180, 60), kLargeLeft);
    EXPECT_EQ(view.Pixel(325, 5), kBlock);

    ASSERT_TRUE(doc.PickChip(165, 5));
    EXPECT_EQ(doc.Selection().value, 21);
    EXPECT_FALSE(doc.Palette(PaletteId::kChips80).Active()) << "no place of either palette is chosen";
    EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    ASSERT_TRUE(doc.PickChip(5, 5));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips80).Active());
}

TEST_F(ViewTest, PaletteFrameMarksTheChosenPlaceOnlyWhileActive) {
    Surface buffer(512, 512);
    ASSERT_TRUE(doc.ClickPalette(PaletteId::kChips40, 25, 45));  // row 2, column 1
    RenderPalette(doc.Palette(PaletteId::kChips40), sheets.small, buffer);
    EXPECT_EQ(buffer.Pixel(60, 80), kGreen);   // top edge of the place at (40, 80)
    EXPECT_EQ(buffer.Pixel(40, 100), kGreen);  // its left edge
    EXPECT_EQ(buffer.Pixel(60, 100), 0);
    EXPECT_EQ(buffer.Pixel(5, 5), kBlock) << "the sheet itself";
    RenderPalette(doc.Palette(PaletteId::kChips80), sheets.large, buffer);
    EXPECT_NE(buffer.Pixel(40, 0), kGreen) << "the inactive palette has no frame";
    EXPECT_EQ(buffer.HalfSize().Width(), 256);
}

}  // namespace
}  // namespace editor
