#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/Sheets.h"

namespace databuilder {

namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 22;
constexpr int kRowWidth = 4096;
// A sheet larger than this many pixels is shown halved, then halved again, until it fits.
constexpr std::int64_t kMaxShownPixels = 1024 * 1024;

constexpr std::uint32_t kBackdrop = 0xFF202428u;
constexpr std::uint32_t kTitleInk = 0xFFF0F0F0u;
constexpr std::uint32_t kLabelBack = 0xFF000000u;
// Outline colours, taken in turn so neighbouring rectangles differ.
constexpr std::uint32_t kOutlines[] = {0xFFFF3030u, 0xFF30FF30u, 0xFF30A0FFu, 0xFFFFFF30u, 0xFFFF30FFu, 0xFF30FFFFu};

int ShrinkOf(const kit::Picture& p) {
    int shrink = 1;
    while (std::int64_t(p.width / shrink) * (p.height / shrink) > kMaxShownPixels) shrink *= 2;
    return shrink;
}

// A pixel over a grey checkerboard, so transparent parts show as the board.
std::uint32_t OverChecker(std::uint32_t argb, int x, int y) {
    const std::uint32_t board = ((x / 8 + y / 8) % 2) ? 0xFF9A9A9Au : 0xFF6A6A6Au;
    const std::uint32_t a = argb >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t src = (argb >> shift) & 0xFF, dst = (board >> shift) & 0xFF;
        out |= ((src * a + dst * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Width of a text line in the canvas's label face at a pixel height: glyphs keep a 5:7 shape
// with a gap of a seventh of the height.
int TextWidth(std::size_t chars, int pixelHeight) {
    const int glyph = std::max(1, (pixelHeight * 5 + 3) / 7), gap = std::max(1, (pixelHeight + 6) / 7);
    return chars == 0 ? 0 : int(chars) * (glyph + gap) - gap;
}

constexpr int kTitleSize = 14;

std::string TitleOf(const SheetArt& sheet, int shrink) {
    std::string title = sheet.file + "  " + std::to_string(sheet.picture.width) + "x" + std::to_string(sheet.picture.height);
    if (shrink > 1) title += "  (1/" + std::to_string(shrink) + ")";
    return title;
}

int SlotWidth(const SheetArt& sheet, int shrink) {
    return std::max(sheet.picture.width / shrink, TextWidth(TitleOf(sheet, shrink).size(), kTitleSize));
}

struct Placement {
    int x, y, shrink;
};

}  // namespace

kit::Picture ContactSheet(const std::vector<SheetArt>& sheets) {
    // Shelf layout: sheets left to right, a new row when the next would pass the row width.
    std::vector<Placement> places;
    int x = kMargin, y = kMargin, rowHeight = 0, width = kMargin;
    for (const SheetArt& sheet : sheets) {
        const int shrink = ShrinkOf(sheet.picture);
        const int w = SlotWidth(sheet, shrink), h = sheet.picture.height / shrink + kTitleHeight;
        if (x > kMargin && x + w > kRowWidth) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        places.push_back({x, y, shrink});
        x += w + kMargin;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    Canvas canvas(width, y + rowHeight + kMargin);
    canvas.Fill(0, 0, canvas.Width(), canvas.Height(), kBackdrop);

    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const SheetArt& sheet = sheets[i];
        const auto [left, top, shrink] = places[i];
        canvas.Label(left, top, SlotWidth(sheet, shrink), kTitleHeight - 6, TitleOf(sheet, shrink), kTitleInk,
                     kTitleSize);
        const int originY = top + kTitleHeight;
        const int w = sheet.picture.width / shrink, h = sheet.picture.height / shrink;
        for (int j = 0; j < h; ++j)
            for (int k = 0; k < w; ++k)
                canvas.Set(left + k, originY + j,
                           OverChecker(sheet.picture.argb[std::size_t(j * shrink) * std::size_t(sheet.picture.width) +
                                                          std::size_t(k * shrink)],
                                       k, j));
        for (std::size_t r = 0; r < sheet.rects.size(); ++r) {
            const SheetRect& rect = sheet.rects[r];
            const int rx = left + rect.x / shrink, ry = originY + rect.y / shrink;
            const int rw = std::max(1, rect.w / shrink), rh = std::max(1, rect.h / shrink);
            canvas.Frame(rx, ry, rw, rh, kOutlines[r % std::size(kOutlines)]);
            // The label on a dark strip along the rectangle's top edge: smaller type where the
            // rectangle is narrow, and cut at the end rather than the middle where it still
            // does not fit.
            int size = std::clamp(rh / 4, 7, 12);
            while (size > 6 && TextWidth(rect.label.size(), size) > rw - 4) --size;
            std::string label = rect.label;
            while (!label.empty() && TextWidth(label.size(), size) > rw - 4) label.pop_back();
            const int strip = std::min(size + 2, rh - 2);
            if (strip < 7 || label.empty()) continue;
            canvas.Fill(rx + 1, ry + 1, rw - 2, strip, kLabelBack);
            canvas.Label(rx + 2, ry + 2, rw - 4, strip - 2, label, kOutlines[r % std::size(kOutlines)],
                         std::min(size, strip - 2));
        }
    }
    return canvas.TakePicture();
}

}  // namespace databuilder
