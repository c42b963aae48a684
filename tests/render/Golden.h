#pragma once
// Golden frames: a captured frame is compared with tests/render/golden/NAME.png, pixel for
// pixel. With SORNEL_UPDATE_GOLDEN=1 in the environment the PNG is rewritten instead.

#include <string>

namespace kit::test {

// Empty when the kit's frame equals the golden picture; else a description of the first
// difference (or of the missing file).
std::string CompareFrameWithGolden(const std::string& name);

}  // namespace kit::test
