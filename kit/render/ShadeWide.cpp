// Compiled for AVX2. It includes nothing beyond the intrinsics and the shading template, so no
// function shared with the rest of the program is built here with instructions that another
// processor may lack.
#include "kit/render/ShadeWide.h"

#include <immintrin.h>

#include "kit/render/ShadeLanes.h"

namespace kit {
namespace {

struct Avx2Lanes {
    using Vec = __m256i;
    static constexpr int kPixels = 8;

    static Vec Zero() { return _mm256_setzero_si256(); }
    static Vec Set16(short v) { return _mm256_set1_epi16(v); }
    static Vec Set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static Vec Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(std::uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Vec UnpackLo8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
    static Vec UnpackHi8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
    static Vec PackUs16(Vec a, Vec b) { return _mm256_packus_epi16(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec MulLo16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
    static Vec MulHiU16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
    static Vec AddsU8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
    static Vec CmpEq32(Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }
    static Vec AlphaOf(Vec px) { return _mm256_srli_epi32(px, 24); }
    // Each pixel's alpha lane copied to its four 16-bit lanes.
    static Vec SpreadAlpha(Vec px) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, 0xFF), 0xFF);
    }
};

}  // namespace

int ShadeFlatRunWide(std::uint32_t colour, int blending, bool alphaTest, const std::uint32_t* texels,
                     std::uint32_t* out, int count) {
    return shade::FlatRunFor<Avx2Lanes>(colour, blending, alphaTest, texels, out, count);
}

}  // namespace kit
