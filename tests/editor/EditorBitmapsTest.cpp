// The pictures the data builder draws for the editor fit its palettes: every place that holds
// a chip shows one, every blank place stays black (keyed out), and the files load as the
// editor loads them.
#include <gtest/gtest.h>

#include "editor/src/MapDocument.h"
#include "editor/src/MapView.h"
#include "editor/src/SheetFiles.h"
#include "kit/render/Picture.h"
#include "tools/databuilder/EditorBitmaps.h"

namespace editor {
namespace {

Surface Load(const kit::Picture& picture) {
    const auto surface = DecodeSurface(kit::EncodePng(picture, false), 0);
    EXPECT_TRUE(surface.has_value());
    return surface ? *surface : Surface();
}

int VisiblePixels(const Surface& sheet, int x, int y, int size) {
    int visible = 0;
    for (int row = y; row < y + size; ++row)
        for (int column = x; column < x + size; ++column) visible += sheet.Pixel(column, row) != sheet.ColorKey();
    return visible;
}

TEST(EditorBitmaps, EveryPlaceWithAChipShowsItAndBlankPlacesStayEmpty) {
    const Surface small = Load(databuilder::EditorSmallChipSheet());
    const Surface large = Load(databuilder::EditorLargeChipSheet());
    MapDocument doc;
    ASSERT_TRUE(doc.CreatePalette(PaletteId::kChips40, small.Width(), small.Height()));
    ASSERT_TRUE(doc.CreatePalette(PaletteId::kChips80, large.Width(), large.Height()));
    for (const auto& [id, sheet] : {std::pair{PaletteId::kChips40, &small}, std::pair{PaletteId::kChips80, &large}}) {
        const int size = id == PaletteId::kChips40 ? 40 : 80;
        for (const PaletteEntry& entry : doc.Palette(id).Entries()) {
            SCOPED_TRACE(std::to_string(entry.layerKey) + ":" + std::to_string(entry.value));
            const int visible = VisiblePixels(*sheet, entry.chipX, entry.chipY, size);
            if (entry.value == 0) {
                EXPECT_EQ(visible, 0);
            } else {
                EXPECT_GT(visible, size * size / 8) << "at " << entry.chipX << ", " << entry.chipY;
            }
        }
    }
}

TEST(EditorBitmaps, TheBackgroundFillsTheView) {
    const Surface background = Load(databuilder::EditorViewBackground());
    EXPECT_EQ(background.Width(), kViewWidth);
    EXPECT_EQ(background.Height(), kViewHeight);
    EXPECT_EQ(VisiblePixels(background, 0, 0, 480), 480 * 480);
}

TEST(EditorBitmaps, OnlyWholePngFilesLoad) {
    std::vector<std::uint8_t> png = kit::EncodePng(databuilder::EditorViewBackground(), false);
    ASSERT_TRUE(DecodeSurface(png, 0).has_value());
    // A chunk that claims more bytes than the file holds, and a file cut short.
    std::vector<std::uint8_t> claims = png;
    claims[33] = 0x7F;  // the first chunk after the header: its length's top byte
    EXPECT_FALSE(DecodeSurface(claims, 0).has_value());
    EXPECT_FALSE(DecodeSurface(std::span(png).first(png.size() - 12), 0).has_value());
    const std::uint8_t notPicture[] = {'B', 'M', 0, 0};
    EXPECT_FALSE(DecodeSurface(notPicture, 0).has_value());
    EXPECT_FALSE(LoadSurfaceFile("no-such-picture.png", 0).has_value());
}

}  // namespace
}  // namespace editor
