#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

void BuildSheets(const std::filesystem::path&, Output&) {}

}  // namespace databuilder
