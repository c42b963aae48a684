#include "tools/databuilder/Sheets.h"

namespace databuilder {

std::vector<SheetArt> SceneSheetArt() { return {}; }

}  // namespace databuilder
