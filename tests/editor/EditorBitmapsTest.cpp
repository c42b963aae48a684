// The pictures the data builder draws for the editor fit its palettes: every place that holds
// a chip shows one, every blank place stays black (keyed out), and the files load as the
// editor loads them.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "editor/src/MapDocument.h"
#include "editor/src/MapView.h"
#include "editor/src/SheetFiles.h"
#include "kit/render/Picture.h"
#include "tests/support/DominantHue.h"
#include "tools/databuilder/EditorBitmaps.h"
#include "tools/databuilder/Sheets.h"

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
                // An off timed block is no more than its dotted outline.
                EXPECT_GT(visible, size * size / 10) << "at " << entry.chipX << ", " << entry.chipY;
            }
        }
    }
}

// Code tags stand only where a palette shows them legibly: every chip of the 80-pixel sheet,
// whose palette halves a tag to 10 pixels high, has one in its top-left corner; no chip of the
// 40-pixel sheet has one, as its palette would halve it to 5 pixels. The map view tags every
// chip itself.
TEST(EditorBitmaps, CodeTagsStandOnlyOnTheSheetWhosePaletteCanShowThem) {
    MapDocument doc;
    ASSERT_TRUE(doc.CreatePalette(PaletteId::kChips40, kPaletteSheetSize, kPaletteSheetSize));
    ASSERT_TRUE(doc.CreatePalette(PaletteId::kChips80, kPaletteSheetSize, kPaletteSheetSize));
    const kit::Picture small = databuilder::EditorSmallChipSheet();
    const kit::Picture large = databuilder::EditorLargeChipSheet();
    struct Sheet {
        PaletteId id;
        const kit::Picture* picture;
        int size;
        bool tagged;
    };
    for (const Sheet& sheet : {Sheet{PaletteId::kChips40, &small, 40, false}, Sheet{PaletteId::kChips80, &large, 80, true}}) {
        const int boxWidth = sheet.size * 3 / 4, boxHeight = sheet.size / 4;
        for (const PaletteEntry& entry : doc.Palette(sheet.id).Entries()) {
            if (entry.value == 0) continue;
            int paper = 0;
            for (int y = entry.chipY + 1; y <= entry.chipY + boxHeight; ++y)
                for (int x = entry.chipX + 1; x <= entry.chipX + boxWidth; ++x)
                    paper += sheet.picture->argb[std::size_t(y) * std::size_t(sheet.picture->width) + std::size_t(x)] ==
                             databuilder::kCodeTagPaper;
            SCOPED_TRACE("code " + std::to_string(entry.value) + " of layer " + std::to_string(entry.layerKey));
            if (sheet.tagged) {
                EXPECT_GT(paper, boxWidth * boxHeight / 2) << "no tag";
            } else {
                EXPECT_LT(paper, boxWidth * boxHeight / 2) << "a tag too small to read in the palette";
            }
        }
    }
}

// The colour number a palette place puts, for keys, doors, switches and switch blocks.
std::optional<int> ItemColour(const PaletteEntry& entry) {
    const int v = entry.value;
    if (entry.layerKey == kObjectLayer && v >= 1 && v <= 3) return v - 1;
    if (entry.layerKey == kLargeLayer && v >= 61 && v <= 63) return v - 61;
    if (entry.layerKey == kBlockLayer && v >= 112 && v <= 119) return (v - 112) / 2;
    if (entry.layerKey == kBlockLayer && v >= 122 && v <= 125) return v - 122;
    return std::nullopt;
}

std::optional<int> HueAt(const kit::Picture& picture, int x, int y, int size) {
    return testsupport::DominantHue(picture.argb.data(), picture.width, picture.height, x, y, size, size);
}

// The palettes show keys, doors and switches in the game's colours: each in the hue of the
// stage panel's key icon of its colour number; the fourth switch colour in none of them.
TEST(EditorBitmaps, KeysDoorsAndSwitchesShowTheGamesKeyColours) {
    std::vector<int> icons;
    for (const databuilder::SheetArt& sheet : databuilder::SceneSheetArt()) {
        if (sheet.entry != "window2") continue;
        // The key icons stand over the key counts, which are right-aligned at 541, 585 and 629.
        for (int c = 0; c < 3; ++c) {
            const auto hue = testsupport::DominantHue(sheet.picture.argb.data(), sheet.picture.width,
                                                      sheet.picture.height, 503 + 44 * c, 12, 36, 28);
            ASSERT_TRUE(hue) << "key icon " << c;
            icons.push_back(*hue);
        }
    }
    ASSERT_EQ(icons.size(), 3u);

    const kit::Picture small = databuilder::EditorSmallChipSheet();
    const kit::Picture large = databuilder::EditorLargeChipSheet();
    MapDocument doc;
    ASSERT_TRUE(doc.CreatePalette(PaletteId::kChips40, small.width, small.height));
    ASSERT_TRUE(doc.CreatePalette(PaletteId::kChips80, large.width, large.height));
    int places = 0;
    for (const auto& [id, picture] : {std::pair{PaletteId::kChips40, &small}, std::pair{PaletteId::kChips80, &large}})
        for (const PaletteEntry& entry : doc.Palette(id).Entries()) {
            const auto colour = ItemColour(entry);
            if (!colour) continue;
            ++places;
            SCOPED_TRACE("code " + std::to_string(entry.value) + " of layer " + std::to_string(entry.layerKey));
            const auto hue = HueAt(*picture, entry.chipX, entry.chipY, id == PaletteId::kChips40 ? 40 : 80);
            ASSERT_TRUE(hue) << "shows no colour";
            if (*colour < 3) {
                EXPECT_LE(testsupport::HueDistance(*hue, icons[std::size_t(*colour)]), 20) << "colour " << *colour;
            } else {
                for (int icon : icons) EXPECT_GE(testsupport::HueDistance(*hue, icon), 40);
            }
        }
    EXPECT_EQ(places, 3 + 3 + 8 + 4) << "palette places of keys, doors, switches and switch blocks";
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
