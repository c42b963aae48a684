#pragma once

#include "render/FrameBuffer.h"

#include <string>

namespace kit {

// Writes the frame as an 8-bit RGBA PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const FrameBuffer& frame);

}  // namespace kit
