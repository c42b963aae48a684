// The map view and the palettes as the editor draws them, probed pixel by pixel over small
// made-up sheets whose colours say where each pixel came from.
#include "editor/src/MapView.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/src/CodeTags.h"
#include "formats/mapfile/MapFile.h"
#include "tests/editor/GoldenTags.h"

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
    // Probed below the chips' code tags.
    EXPECT_EQ(view.Pixel(100, 110), kLargeLeft);
    EXPECT_EQ(view.Pixel(125, 110), kLargeRight);
    EXPECT_EQ(view.Pixel(125, 135), kBlock) << "blocks lie above large chips";
    EXPECT_EQ(view.Pixel(140, 140), kLargeRight) << "the block's black hole shows the chip below";
    EXPECT_EQ(view.Pixel(245, 95), kBlock);
    EXPECT_EQ(view.Pixel(260, 100), kBackground) << "and the background where nothing is below";
}

TEST_F(ViewTest, ALargeChipLeftOfTheViewShowsItsRightHalf) {
    ASSERT_TRUE(doc.ResizeMap(800, 480));
    Paint(PaletteId::kChips80, 0, 0, 85, 85);  // cell (2, 2)
    doc.ScrollRight();
    doc.ScrollRight();
    doc.ScrollRight();  // column 2 is now just left of the view
    Render();
    EXPECT_EQ(view.Pixel(10, 110), kLargeRight);
    EXPECT_NE(view.Pixel(10, 110), kLargeLeft);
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

// Whether the chip at (x, y) carries exactly the tag of `text`: every pixel that the tag draws
// on its own, except where the grid crosses it; the goldens pin what a tag itself looks like.
::testing::AssertionResult ShowsTag(const Surface& view, int x, int y, int size, const std::string& text) {
    Surface alone(size, size);  // black, which neither the tag's paper nor its ink is
    DrawCodeTag(alone, 0, 0, size, text);
    int drawn = 0;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const std::uint16_t want = alone.Pixel(column, row);
            const std::uint16_t seen = view.Pixel(x + column, y + row);
            if (want == 0 || seen == kGreen) continue;
            ++drawn;
            if (seen != want) {
                return ::testing::AssertionFailure() << "not the tag " << text << " at " << column << ", " << row;
            }
        }
    }
    if (drawn == 0) return ::testing::AssertionFailure() << "the tag " << text << " draws nothing";
    return ::testing::AssertionSuccess();
}

// Every chip is tagged with its own layer and code, whether or not a palette place puts it.
// The goal (L21) and other codes without a place keep place (0, 0)'s picture; a block code
// that only an object place holds borrows neither that place's picture nor its tag, and
// picking such a cell frames no place.
TEST_F(ViewTest, EveryChipIsTaggedWithItsOwnLayerAndCode) {
    const std::uint16_t kSheetTag = Rgb555(255, 160, 160);
    const std::uint16_t kKey = Rgb555(0, 200, 200);
    sheets.large.FillRect(1, 1, 60, 20, kSheetTag);  // the 80-pixel sheet's own "L1" tag
    sheets.small.FillRect(80, 80, 40, 40, kKey);      // place (2, 2): object 3, a key
    mapfile::MapFile file;
    file.width = 640;
    file.height = 480;
    for (auto* layer : {&file.largeLayer, &file.blockLayer, &file.objectLayer}) layer->assign(192, 0);
    // Row 1, clear of the map's red edges.
    file.largeLayer[17] = 1;    // view (40, 40): place (0, 0) itself
    file.largeLayer[20] = 21;   // (160, 40): the goal
    file.blockLayer[24] = 7;    // (320, 40): a block code without a place
    file.objectLayer[26] = 50;  // (400, 40): an object code without a place
    file.blockLayer[28] = 3;    // (480, 40): a block code that only an object place holds
    file.objectLayer[30] = 3;   // (560, 40): that object, the key
    ASSERT_TRUE(doc.LoadMapBytes(*mapfile::EncodeMap(file), true));
    Render();

    struct Case {
        int x, size;
        std::string tag;
        std::uint16_t picture;  // as seen below the tag
    };
    for (const Case& c : {Case{40, 80, "L1", kLargeLeft}, Case{160, 80, "L21", kLargeLeft}, Case{320, 40, "B7", kBlock},
                          Case{400, 40, "O50", kBlock}, Case{480, 40, "B3", kBlock}, Case{560, 40, "O3", kKey}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_TRUE(ShowsTag(view, c.x, 40, c.size, c.tag));
        EXPECT_EQ(view.Pixel(c.x + 5, 40 + c.size - 5), c.picture);
        int sheetTag = 0;
        for (int y = 40; y < 40 + c.size; ++y)
            for (int x = c.x; x < c.x + c.size; ++x) sheetTag += view.Pixel(x, y) == kSheetTag;
        EXPECT_EQ(sheetTag, 0) << "the sheet's tag shows beside the view's";
    }
    EXPECT_EQ(view.Pixel(230, 50), kLargeRight) << "the picture goes on beside the tag";
    // The goal and the block read as their goldens, the right way round at their chips' scale.
    EXPECT_TRUE(test::ShowsGoldenTag(view, 160, 40, test::kGoldenL21, kGreen));
    EXPECT_TRUE(test::ShowsGoldenTag(view, 320, 40, test::kGoldenB7, kGreen));

    for (const int x : {165, 485}) {
        ASSERT_TRUE(doc.PickChip(x, 45));
        EXPECT_FALSE(doc.Palette(PaletteId::kChips80).Active()) << "no place of either palette is chosen";
        EXPECT_FALSE(doc.Palette(PaletteId::kChips40).Active());
    }
    EXPECT_EQ(doc.Selection(), (ChipSelection{3, 0, 0, kBlockLayer}));
    ASSERT_TRUE(doc.PickChip(565, 45));
    EXPECT_EQ(doc.Selection(), (ChipSelection{3, 80, 80, kObjectLayer}));
    EXPECT_TRUE(doc.Palette(PaletteId::kChips40).Active());
    ASSERT_TRUE(doc.PickChip(45, 45));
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
