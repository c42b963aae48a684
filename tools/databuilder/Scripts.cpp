#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

void BuildScripts(const std::filesystem::path&, Output&) {}

}  // namespace databuilder
