#pragma once
// Writes uncompressed 32-bit TGA pictures with 8 alpha bits, rows top to bottom.

#include <cstdint>
#include <vector>

#include "kit/render/Picture.h"

std::vector<std::uint8_t> EncodeTga(const kit::Picture& picture);
