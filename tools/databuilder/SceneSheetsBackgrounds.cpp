// The stage backgrounds: 1280 x 960 pictures that scroll behind the map, one per number of
// the in-stage scene's background table, and the night sky ("yoruBG.lag", entry "BG") that
// every other number shows.

#include <array>
#include <string>

#include "tools/databuilder/Landscapes.h"
#include "tools/databuilder/SceneSheetList.h"

namespace databuilder::scene {

namespace {

struct BackgroundSheet {
    const char* file;
    const char* entry;
    Landscape landscape;
};

constexpr std::array<BackgroundSheet, 12> kBackgrounds{{
    {"BG", "BG", Landscape::Meadow},
    {"ravelholm", "ravelholm", Landscape::Town},
    {"ombrisk", "ombrisk", Landscape::Crags},
    {"kawa", "kawa", Landscape::Marsh},
    {"wendle", "wendle", Landscape::Moor},
    {"tosyokan", "tosyokan", Landscape::Library},
    {"jinja", "jinja", Landscape::Shrine},
    {"final", "final", Landscape::Citadel},
    {"mizuumi", "mizuumi", Landscape::Lake},
    {"wendboss", "wendboss", Landscape::Storm},
    {"finalboss", "finalboss", Landscape::Throne},
    {"yoruBG", "BG", Landscape::Night},
}};

}  // namespace

std::vector<SheetArt> BackgroundSheets() {
    std::vector<SheetArt> sheets;
    for (const BackgroundSheet& b : kBackgrounds) {
        ScenePainter s(1280, 960);
        s.Paint().Paste(PaintLandscape(b.landscape, 1280, 960), 0, 0);
        s.Mark({0, 0, 1280, 960}, std::string(b.entry) + " (scrolls)");
        s.Mark({0, 0, 640, 480}, "view at the start");
        sheets.push_back(s.Finish("data/texture/" + std::string(b.file) + ".lag", b.entry, true));
    }
    return sheets;
}

}  // namespace databuilder::scene
