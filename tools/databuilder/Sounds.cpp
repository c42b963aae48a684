#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

void BuildSounds(const std::filesystem::path&, Output&) {}

}  // namespace databuilder
