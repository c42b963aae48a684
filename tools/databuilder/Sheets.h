#pragma once
// Sheet art: every LAG sheet of the sample data set as a picture with the rectangles the game
// draws from it, labelled, so that the contact sheet can outline them.

#include <string>
#include <vector>

#include "kit/render/Picture.h"

namespace databuilder {

struct SheetRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string label;
};

struct SheetArt {
    std::string file;   // path below the program folder, e.g. "data/texture/nelet.lag"
    std::string entry;  // the LAG entry's name, e.g. "nelet"
    kit::Picture picture;
    std::vector<SheetRect> rects;  // what the game draws from it
    bool packed = false;           // LZSS-packed entry (large pictures)
};

// Characters, chips, enemies and bosses: what stage play draws.
std::vector<SheetArt> StageSheetArt();
// The scenes' sheets: panel, pause menu, stage effects, doll, black, backgrounds, title,
// stage select, records, dialog, logo.
std::vector<SheetArt> SceneSheetArt();

// Lays every sheet out on one picture with its rectangles outlined and labelled.
kit::Picture ContactSheet(const std::vector<SheetArt>& sheets);

}  // namespace databuilder
