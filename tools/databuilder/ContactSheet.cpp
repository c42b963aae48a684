#include "tools/databuilder/Sheets.h"

namespace databuilder {

kit::Picture ContactSheet(const std::vector<SheetArt>&) { return {}; }

}  // namespace databuilder
