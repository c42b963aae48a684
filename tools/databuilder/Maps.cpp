#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

void BuildMaps(const std::filesystem::path&, Output&) {}

}  // namespace databuilder
