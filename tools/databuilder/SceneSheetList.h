#pragma once
// The scene sheets, grouped by the scene that draws them; SceneSheetArt() joins the groups.

#include <vector>

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/SceneArt.h"
#include "tools/databuilder/Sheets.h"

namespace databuilder::scene {

// In-stage scene: panel, pause menu, stage effects, doll and black.
std::vector<SheetArt> InStageSheets();
// The stage backgrounds by number, and the night sky for any other number.
std::vector<SheetArt> BackgroundSheets();
// Title, logo and the leave dialog.
std::vector<SheetArt> TitleSheets();
// The eight world pictures, the lesson picture and the stage select's parts.
std::vector<SheetArt> StageSelectSheets();
// The records screen.
std::vector<SheetArt> RecordsSheets();

// The doll (Tassik) standing, filling a square box; the cursor adds its arrow tip.
void PaintDoll(Canvas& canvas, Box box);

}  // namespace databuilder::scene
