#pragma once
// Shading eight pixels at a time with AVX2, for processors that have it; built only for x86-64
// (KIT_WIDE_SHADING), from a file of its own compiled for AVX2.

#include <cstdint>

namespace kit {

// shade::FlatRunFor over 256-bit lanes: the pixels shaded, a multiple of 8. Call it only where
// the processor has AVX2.
int ShadeFlatRunWide(std::uint32_t colour, int blending, bool alphaTest, const std::uint32_t* texels,
                     std::uint32_t* out, int count);

}  // namespace kit
