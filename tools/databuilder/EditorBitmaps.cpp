// The editor's pictures. Each palette place shows the chip its code puts, cut from the game's
// own sheets (so the editor shows what the stage will); the 80-pixel chips have their code in
// their corner.
#include "tools/databuilder/EditorBitmaps.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/Sheets.h"
#include "tools/databuilder/StageArt.h"

namespace databuilder {
namespace {

// A palette place: its code and the picture it shows, found on a game sheet by its entry and
// the label (or the start of the label) of one of its rectangles. Code 0 is a blank place.
struct Place {
    int code = 0;
    const char* entry = "";
    const char* label = "";
    bool mirrored = false;  // the art faces right; this code faces left
};

constexpr char kS[] = "MapChip_S";
constexpr char kL[] = "MapChip_L";

// Rows of 12 places, as the 40-pixel palette's code table lays them out.
const std::vector<std::vector<Place>>& SmallPlaces() {
    static const std::vector<std::vector<Place>> kRows = {
        {{1002, kS, "chip 0"}, {1004, kS, "chip 1"}, {1006, kS, "chip 2"}, {1161, kS, "chip 3"},
         {1008, kS, "chip 4"}, {1009, kS, "chip 5"}, {1141, kS, "Yarrik 141"}, {1142, kS, "Yarrik 142"},
         {1202, kS, "chip 9"}, {1204, kS, "chip 10"}, {1206, kS, "chip 11"}},
        {{1014, kS, "13 off"}, {1013, kS, "13 on"}, {1032, kS, "timed off"}, {1038, kS, "timed 3/3"},
         {1037, kS, "timed 2/3"}, {1036, kS, "timed 1/3"}, {1082, kS, "break"}, {1092, kS, "crumble"},
         {1210, kS, "chip 13"}, {1208, kS, "chip 12"}},
        {{1, kS, "key 0"}, {2, kS, "key 1"}, {3, kS, "key 2"}, {100, kS, "star"}},
        {{1071, kS, "needle 71 d8"}, {1072, kS, "needle 71 d6"}, {1073, kS, "needle 71 d2"},
         {1074, kS, "needle 71 d4"}, {1075, kS, "needle 75 d8"}, {1076, kS, "needle 75 d6"},
         {1077, kS, "needle 75 d2"}, {1078, kS, "needle 75 d4"}},
        {{26, "kedama", "kind 22", true}, {22, "kedama", "kind 22"}, {27, "kedama", "kind 23", true},
         {23, "kedama", "kind 23"}, {24, "kedama", "kind 20", true}, {20, "kedama", "kind 20"},
         {25, "kedama", "kind 21", true}, {21, "kedama", "kind 21"}},
        {{1041, kS, "extend"}, {1042, kS, "extend"}, {1043, kS, "extend"}, {1044, kS, "extend"},
         {71, "yousei", "dir "}, {72, "yousei", "dir "}, {73, "yousei", "dir "}, {74, "yousei", "dir "}},
        {{34, kS, "mush small"}, {36, kS, "mush small"}, {35, kS, "mush small"}, {31, kS, "mush big"},
         {33, kS, "mush big"}, {32, kS, "mush big"}, {1182, kS, "Gorvy blk 0"}, {1183, kS, "Gorvy blk 1"},
         {1184, kS, "Gorvy blk 2"}, {1185, kS, "Gorvy blk 3"}},
        {{1051, kS, "elev 0"}, {1131, kS, "spring 0"}, {}, {1016, kS, "16 on"}, {}, {91, kS, "mist 91 f0"}},
        {{1114, kS, "sw 1 clear"}, {1115, kS, "sw 1 set"}, {1116, kS, "sw 2 clear"}, {1117, kS, "sw 2 set"},
         {1112, kS, "sw 0 clear"}, {1113, kS, "sw 0 set"}, {1118, kS, "sw 3 clear"}, {1119, kS, "sw 3 set"},
         {1171, kS, "river top"}},
        {{1123, kS, "swblk 1 on"}, {1124, kS, "swblk 2 on"}, {1122, kS, "swblk 0 on"}, {1125, kS, "swblk 3 on"},
         {1152, kS, "poison clear"}, {1153, kS, "poison set"}, {90, kS, "mist 90 f0"},
         {1221, kS, "Fennil sw 0"}, {1222, kS, "Fennil sw 1"}},
        {{12, "nelet", "walk ", true}, {11, "nelet", "walk "}, {41, "sorvin", "stand "},
         {43, "sorvin", "goal wait"}, {42, "sorvin", "walk "}},
        {{54, "kovvi", ""}, {64, "istrel", "Istrel"}, {82, "yarrset", ""}, {112, "nuroset", "Brisqa"},
         {125, "skivset", "stand "}, {126, "skivset", "stand ", true}, {132, "gorvyset", "Gorvy 0"},
         {146, "fennilset", "Fennil "}},
    };
    return kRows;
}

// Rows of 6 places, as the 80-pixel palette's code table lays them out.
const std::vector<std::vector<Place>>& LargePlaces() {
    static const std::vector<std::vector<Place>> kRows = {
        {{2001, kL, "block 0"}, {2003, kL, "block 1"}, {2005, kL, "block 2"}, {2201, kL, "block 3"},
         {2203, kL, "block 4"}, {2205, kL, "block 5"}},
        {{2012, kL, "11 off"}, {2011, kL, "11 on"}, {2081, kL, "break"}, {2091, kL, "crumble"}},
        {{2031, kL, "timed off"}, {2035, kL, "timed 3/3"}, {2034, kL, "timed 2/3"}, {2033, kL, "timed 1/3"},
         {2163, kL, "Moshu R"}, {2164, kL, "Moshu L"}},
        {{2061, kL, "door 0"}, {2062, kL, "door 1"}, {2063, kL, "door 2"}, {2015, kL, "15 on"}},
        {{2192, kL, "crystal 0 f0"}, {2193, kL, "crystal 1 f0"}, {2194, kL, "crystal 2 f0"},
         {2195, kL, "crystal 3 f0"}},
    };
    return kRows;
}

std::string CodeTag(int code) {
    const char layer = code >= 2000 ? 'L' : code >= 1000 ? 'B' : 'O';
    char tag[16];
    std::snprintf(tag, sizeof tag, "%c%d", layer, code % 1000);
    return tag;
}

const SheetRect* FindRect(const SheetArt& sheet, const std::string& label) {
    for (const SheetRect& rect : sheet.rects) {
        if (rect.label.compare(0, label.size(), label) == 0) return &rect;
    }
    return nullptr;
}

// Copies the rectangle, scaled to fit the place and centred, over black. Half-transparent
// pixels stay empty; dark ink is lifted off black, which the editor treats as empty.
void PastePicture(Canvas& c, const kit::Picture& from, const SheetRect& rect, int x, int y, int size,
                  bool mirrored) {
    const int longest = std::max(rect.w, rect.h);
    const int w = rect.w * size / longest;
    const int h = rect.h * size / longest;
    const int left = x + (size - w) / 2;
    const int top = y + (size - h) / 2;
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const int u = (mirrored ? w - 1 - column : column) * rect.w / w;
            const int sx = rect.x + u, sy = rect.y + row * rect.h / h;
            if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) continue;
            const std::uint32_t argb = from.argb[std::size_t(sy) * std::size_t(from.width) + std::size_t(sx)];
            if ((argb >> 24) < 128) continue;
            const std::uint32_t r = argb >> 16 & 255, g = argb >> 8 & 255, b = argb & 255;
            c.Set(left + column, top + row, r < 16 && g < 16 && b < 16 ? stage::Rgb(16, 16, 16) : argb | 0xFF000000u);
        }
    }
}

kit::Picture PaintSheet(const std::vector<std::vector<Place>>& rows, int size, bool tagged) {
    const std::vector<SheetArt> sheets = StageSheetArt();
    Canvas c(512, 512);
    c.Fill(0, 0, 512, 512, stage::Rgb(0, 0, 0));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const Place& place = rows[row][column];
            if (place.code == 0) continue;
            const int x = int(column) * size, y = int(row) * size;
            const SheetRect* rect = nullptr;
            const SheetArt* found = nullptr;
            for (const SheetArt& sheet : sheets) {
                if (sheet.entry != place.entry) continue;
                rect = FindRect(sheet, place.label);
                found = &sheet;
                break;
            }
            if (found != nullptr && rect != nullptr) {
                PastePicture(c, found->picture, *rect, x, y, size, place.mirrored);
            } else {
                stage::PaintChip(c, x, y, size, size, stage::Rgb(150, 150, 160));
            }
            if (!tagged) continue;
            const int tagHeight = size / 4;
            c.Fill(x + 1, y + 1, size * 3 / 4, tagHeight, kCodeTagPaper);
            // Small enough for the widest tags (a letter and three digits) to keep a margin.
            c.Label(x + 1, y + 1, size * 3 / 4, tagHeight, CodeTag(place.code), stage::kInk, tagHeight - 2 - size / 40);
        }
    }
    return c.TakePicture();
}

}  // namespace

kit::Picture EditorSmallChipSheet() { return PaintSheet(SmallPlaces(), 40, false); }
kit::Picture EditorLargeChipSheet() { return PaintSheet(LargePlaces(), 80, true); }

kit::Picture EditorViewBackground() {
    Canvas c(640, 480);
    c.Gradient(0, 0, 640, 480, stage::Rgb(44, 52, 76), stage::Rgb(24, 28, 40));
    // One line per grid row, centred in it, so the grid never crosses the text.
    const char* const kLines[] = {
        "",
        "SORNEL STAGE EDITOR",
        "",
        "Left click: put the chosen chip",
        "Right click: pick the chip under it",
        "Arrow keys: scroll the map",
        "F1, F2: the palettes   F3: map size",
        "F4: doll start   F8: clear the map",
        "F9: comment   F10: other settings",
        "Ctrl+N: new   Ctrl+O: open",
        "Ctrl+S: save   Ctrl+Shift+S: save as",
        "Esc: quit without saving",
    };
    int row = 0;
    for (const char* line : kLines) {
        c.Label(40, row * 40 + 8, 560, 24, line, stage::Rgb(210, 220, 240), 14, true);
        ++row;
    }
    return c.TakePicture();
}

void BuildEditorBitmaps(Output& out) {
    out.Write("editor-chips40.png", kit::EncodePng(EditorSmallChipSheet(), false));
    out.Write("editor-chips80.png", kit::EncodePng(EditorLargeChipSheet(), false));
    out.Write("editor-view.png", kit::EncodePng(EditorViewBackground(), false));
}

}  // namespace databuilder
