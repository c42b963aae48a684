/*
 * Gathers the scene sheets into one list: in-stage, backgrounds, title, stage select, then
 * records, each group in its own order.
 */
#include "tools/databuilder/SceneSheetList.h"

namespace databuilder {

std::vector<SheetArt> SceneSheetArt() {
    std::vector<SheetArt> sheets;
    // Each group's returned vector is temporary, so its sheets are moved rather than copied.
    for (auto group : {scene::InStageSheets, scene::BackgroundSheets, scene::TitleSheets, scene::StageSelectSheets,
                        scene::RecordsSheets})
        for (SheetArt& art : group()) sheets.push_back(std::move(art));
    return sheets;
}

}  // namespace databuilder
