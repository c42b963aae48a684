#include "tools/databuilder/Sheets.h"

namespace databuilder {

std::vector<SheetArt> StageSheetArt() { return {}; }

}  // namespace databuilder
