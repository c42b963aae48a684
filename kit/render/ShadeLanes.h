#pragma once
// The shading of a run that neither tests nor writes depth, written once over a set of vector
// lanes V: 128-bit SSE2, which every x86-64 processor has, or 256-bit AVX2 where the processor
// has it. Every 128 bits of a vector hold four pixels and are worked exactly as SSE2 works
// them, so both give the bytes of the per-pixel arithmetic. V supplies the vector type `Vec`,
// `kPixels` (pixels a vector) and one static function for each instruction used below.
//
// Each file that instantiates this uses its own lane set from an unnamed namespace, so code
// built for AVX2 never stands in for code the other files call.

#include <cstdint>

namespace kit::shade {

// round(x / 255) on 16-bit lanes with 0 <= x <= 255 * 255: (t + (t >> 8)) >> 8 with t = x + 128
// equals (t * 257) >> 16 over that whole range.
template <class V>
typename V::Vec Div255(typename V::Vec x) {
    return V::MulHiU16(V::Add16(x, V::Set16(128)), V::Set16(257));
}

// round(x * y / 255) on 16-bit lanes holding bytes.
template <class V>
typename V::Vec Mul255(typename V::Vec x, typename V::Vec y) {
    return Div255<V>(V::MulLo16(x, y));
}

// Shades `count` pixels at most, V::kPixels at a time, with the run's settings fixed at compile
// time so that the loop carries no decisions; colour16 holds the vertex colour's four channels
// in 16-bit lanes, repeated. Returns the pixels shaded, a multiple of V::kPixels.
template <class V, bool kColour, int kBlending, bool kAlphaTest>
int FlatRun(const typename V::Vec colour16, const std::uint32_t* texels, std::uint32_t* out, int count) {
    using Vec = typename V::Vec;
    const Vec zero = V::Zero();
    const Vec opaque = V::Set32(0xFF000000u);
    int i = 0;
    for (; i + V::kPixels <= count; i += V::kPixels) {
        Vec px = V::Load(texels + i);
        Vec lo = V::UnpackLo8(px, zero);
        Vec hi = V::UnpackHi8(px, zero);
        if constexpr (kColour) {
            lo = Mul255<V>(lo, colour16);
            hi = Mul255<V>(hi, colour16);
            px = V::PackUs16(lo, hi);
        }
        const Vec d = V::Load(out + i);
        Vec result = px;
        if constexpr (kBlending == 1 || kBlending == 2) {
            const Vec alphaLo = V::SpreadAlpha(lo), alphaHi = V::SpreadAlpha(hi);
            if constexpr (kBlending == 1) {
                const Vec full = V::Set16(255);
                const Vec blendLo = Div255<V>(V::Add16(
                    V::MulLo16(lo, alphaLo), V::MulLo16(V::UnpackLo8(d, zero), V::Sub16(full, alphaLo))));
                const Vec blendHi = Div255<V>(V::Add16(
                    V::MulLo16(hi, alphaHi), V::MulLo16(V::UnpackHi8(d, zero), V::Sub16(full, alphaHi))));
                result = V::PackUs16(blendLo, blendHi);
            } else {
                result = V::AddsU8(V::PackUs16(Mul255<V>(lo, alphaLo), Mul255<V>(hi, alphaHi)), d);
            }
        }
        if constexpr (kAlphaTest && kBlending == 1) {
            // Mixing by alpha 0 gives back every byte of the frame's pixel, its alpha too, so
            // only the opaque alpha is withheld from those pixels.
            const Vec skip = V::CmpEq32(V::AlphaOf(px), zero);
            result = V::Or(result, V::AndNot(skip, opaque));
        } else {
            result = V::Or(result, opaque);
            if constexpr (kAlphaTest) {
                const Vec skip = V::CmpEq32(V::AlphaOf(px), zero);
                result = V::Or(V::AndNot(skip, result), V::And(skip, d));
            }
        }
        V::Store(out + i, result);
    }
    return i;
}

template <class V, bool kColour, int kBlending>
int FlatRunTested(bool alphaTest, const typename V::Vec colour16, const std::uint32_t* texels, std::uint32_t* out,
                  int count) {
    return alphaTest ? FlatRun<V, kColour, kBlending, true>(colour16, texels, out, count)
                     : FlatRun<V, kColour, kBlending, false>(colour16, texels, out, count);
}

// FlatRun for blending 0 (replace), 1 (mix by alpha) or 2 (add by alpha) and the alpha test.
template <class V>
int FlatRunFor(std::uint32_t colour, int blending, bool alphaTest, const std::uint32_t* texels, std::uint32_t* out,
               int count) {
    const typename V::Vec colour16 = V::UnpackLo8(V::Set32(colour), V::Zero());
    if (colour != 0xFFFFFFFFu) {
        switch (blending) {
            case 1: return FlatRunTested<V, true, 1>(alphaTest, colour16, texels, out, count);
            case 2: return FlatRunTested<V, true, 2>(alphaTest, colour16, texels, out, count);
            default: return FlatRunTested<V, true, 0>(alphaTest, colour16, texels, out, count);
        }
    }
    switch (blending) {
        case 1: return FlatRunTested<V, false, 1>(alphaTest, colour16, texels, out, count);
        case 2: return FlatRunTested<V, false, 2>(alphaTest, colour16, texels, out, count);
        default: return FlatRunTested<V, false, 0>(alphaTest, colour16, texels, out, count);
    }
}

}  // namespace kit::shade
