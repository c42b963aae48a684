#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

void BuildFonts(const std::filesystem::path&, Output&) {}

}  // namespace databuilder
