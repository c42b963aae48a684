#include "Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "kit/render/Texture.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "kit/render/ShadeLanes.h"
#endif
#if defined(KIT_WIDE_SHADING)
#include "kit/render/ShadeWide.h"
#endif

namespace kit {
namespace {

constexpr int kW = FrameBuffer::kWidth;
constexpr int kH = FrameBuffer::kHeight;

// round(a * b / 255) for bytes, exactly.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// round(x / 255) for 0 <= x <= 255 * 255, exactly.
inline std::uint32_t Div255(std::uint32_t x) {
    const std::uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}

// sin(2 pi i / 65536) for a quarter turn, rounded to multiples of 2^-30 so that the
// library's last bit never shows.
const std::array<double, 16385>& QuarterSine() {
    static const std::array<double, 16385> table = [] {
        std::array<double, 16385> t{};
        const double step = 6.283185307179586476925286766559 / 65536.0;
        for (int i = 0; i <= 16384; ++i)
            t[static_cast<std::size_t>(i)] = std::nearbyint(std::sin(step * i) * 1073741824.0) / 1073741824.0;
        t[0] = 0.0;
        t[16384] = 1.0;
        return t;
    }();
    return table;
}

double Sine(unsigned a) {
    a &= 0xFFFF;
    const auto& q = QuarterSine();
    if (a <= 16384) return q[a];
    if (a <= 32768) return q[32768 - a];
    if (a <= 49152) return -q[a - 32768];
    return -q[65536 - a];
}

// How one quad shades its pixels.
struct Shading {
    std::uint32_t colour;
    float z;
    int blending;
    bool alphaTest;
    bool zTest;
    bool zWrite;
};

// Shades one pixel with one texel. The vector path below computes exactly the same.
inline void ShadePixel(const Shading& s, std::uint32_t texel, std::uint32_t& out, float& depth) {
    std::uint32_t a = texel >> 24;
    std::uint32_t r = (texel >> 16) & 0xFF;
    std::uint32_t g = (texel >> 8) & 0xFF;
    std::uint32_t b = texel & 0xFF;
    if (s.colour != 0xFFFFFFFFu) {
        a = Mul255(a, s.colour >> 24);
        r = Mul255(r, (s.colour >> 16) & 0xFF);
        g = Mul255(g, (s.colour >> 8) & 0xFF);
        b = Mul255(b, s.colour & 0xFF);
    }
    if (s.alphaTest && a == 0) return;
    if (s.zTest && !(s.z <= depth)) return;
    if (s.zWrite) depth = s.z;
    const std::uint32_t d = out;
    const std::uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    if (s.blending == 1) {
        const std::uint32_t ia = 255 - a;
        r = Div255(r * a + dr * ia);
        g = Div255(g * a + dg * ia);
        b = Div255(b * a + db * ia);
    } else if (s.blending == 2) {
        r = std::min<std::uint32_t>(255, dr + Mul255(r, a));
        g = std::min<std::uint32_t>(255, dg + Mul255(g, a));
        b = std::min<std::uint32_t>(255, db + Mul255(b, a));
    }
    out = 0xFF000000u | r << 16 | g << 8 | b;
}

#if defined(KIT_WIDE_SHADING)
bool wideShadingAllowed = true;

// Whether runs are shaded eight pixels at a time: the processor is asked once for AVX2.
bool WideShadingOn() {
    static const bool hasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return hasAvx2 && wideShadingAllowed;
}
#endif

#if defined(__SSE2__)
struct Sse2Lanes {
    using Vec = __m128i;
    static constexpr int kPixels = 4;

    static Vec Zero() { return _mm_setzero_si128(); }
    static Vec Set16(short v) { return _mm_set1_epi16(v); }
    static Vec Set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static Vec Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(std::uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static Vec UnpackLo8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
    static Vec UnpackHi8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
    static Vec PackUs16(Vec a, Vec b) { return _mm_packus_epi16(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    static Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
    static Vec MulHiU16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
    static Vec AddsU8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
    static Vec CmpEq32(Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }
    static Vec AlphaOf(Vec px) { return _mm_srli_epi32(px, 24); }
    // Each pixel's alpha lane copied to its four 16-bit lanes (two pixels of 16-bit lanes).
    static Vec SpreadAlpha(Vec px) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
};

inline __m128i Div255x8(__m128i x) { return shade::Div255<Sse2Lanes>(x); }
inline __m128i Mul255x8(__m128i x, __m128i y) { return shade::Mul255<Sse2Lanes>(x, y); }
inline __m128i SpreadAlpha(__m128i px) { return Sse2Lanes::SpreadAlpha(px); }

// Colours of two pixels, in 16-bit lanes, after blending.
inline __m128i Blend8(const Shading& s, __m128i src, __m128i dst) {
    const __m128i alpha = SpreadAlpha(src);
    if (s.blending == 1) {
        return Div255x8(_mm_add_epi16(_mm_mullo_epi16(src, alpha),
                                      _mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha))));
    }
    return Mul255x8(src, alpha);  // additive: the weighted source, added with saturation later
}

// Shades four pixels; the same arithmetic as ShadePixel, lane by lane.
inline void ShadeFour(const Shading& s, const __m128i colour16, __m128i texels, std::uint32_t* out, float* depth) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_unpacklo_epi8(texels, zero);
    __m128i hi = _mm_unpackhi_epi8(texels, zero);
    if (s.colour != 0xFFFFFFFFu) {
        lo = Mul255x8(lo, colour16);
        hi = Mul255x8(hi, colour16);
        texels = _mm_packus_epi16(lo, hi);
    }
    __m128i keep = _mm_set1_epi32(-1);
    if (s.alphaTest) keep = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_srli_epi32(texels, 24), zero), keep);
    const __m128 z = _mm_set1_ps(s.z);
    __m128 stored = _mm_setzero_ps();
    if (s.zTest || s.zWrite) stored = _mm_loadu_ps(depth);
    if (s.zTest) keep = _mm_and_si128(keep, _mm_castps_si128(_mm_cmple_ps(z, stored)));
    if (_mm_movemask_epi8(keep) == 0) return;

    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Alpha 255 mixes to the source exactly: an opaque run is a copy, as without blending.
    const bool opaqueRun =
        s.blending == 1 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(texels, opaque), opaque)) == 0xFFFF;
    __m128i result = texels;
    if ((s.blending == 1 || s.blending == 2) && !opaqueRun) {
        const __m128i blendLo = Blend8(s, lo, _mm_unpacklo_epi8(d, zero));
        const __m128i blendHi = Blend8(s, hi, _mm_unpackhi_epi8(d, zero));
        result = _mm_packus_epi16(blendLo, blendHi);
        if (s.blending == 2) result = _mm_adds_epu8(result, d);
    }
    result = _mm_or_si128(result, opaque);
    result = _mm_or_si128(_mm_and_si128(keep, result), _mm_andnot_si128(keep, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
    if (s.zWrite) {
        const __m128 mask = _mm_castsi128_ps(keep);
        _mm_storeu_ps(depth, _mm_or_ps(_mm_and_ps(mask, z), _mm_andnot_ps(mask, stored)));
    }
}

#endif

// Multiplies a run of texels by a vertex colour in place, as ShadePixel does first.
void ModulateRun(std::uint32_t* texels, int count, std::uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    for (; i + 4 <= count; i += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        const __m128i lo = Mul255x8(_mm_unpacklo_epi8(px, zero), colour16);
        const __m128i hi = Mul255x8(_mm_unpackhi_epi8(px, zero), colour16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(texels + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t t = texels[i];
        texels[i] = Mul255(t >> 24, colour >> 24) << 24 | Mul255((t >> 16) & 0xFF, (colour >> 16) & 0xFF) << 16 |
                    Mul255((t >> 8) & 0xFF, (colour >> 8) & 0xFF) << 8 | Mul255(t & 0xFF, colour & 0xFF);
    }
}

// ShadeRun for a run whose texels all equal `texel`, without depth (a solid or stretched
// one-texel quad, as the fade): the source's share of the blend is the same for every pixel.
// The texel already carries the vertex colour, so `s` has a white one.
void ShadeUniformRun(const Shading& s, std::uint32_t texel, std::uint32_t* out, int count) {
    if (s.alphaTest && (texel >> 24) == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(texel)), zero);
    const __m128i alpha = SpreadAlpha(src);
    if (s.blending == 1) {
        const __m128i weighted = _mm_mullo_epi16(src, alpha);
        const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        for (; i + 4 <= count; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i lo = Div255x8(_mm_add_epi16(weighted, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), rest)));
            const __m128i hi = Div255x8(_mm_add_epi16(weighted, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), rest)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
    } else if (s.blending == 2) {
        const __m128i added = _mm_packus_epi16(Mul255x8(src, alpha), Mul255x8(src, alpha));
        for (; i + 4 <= count; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_adds_epu8(d, added), opaque));
        }
    } else {
        const __m128i solid = _mm_set1_epi32(static_cast<int>(texel | 0xFF000000u));
        for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), solid);
    }
#endif
    float unused = 0.0f;
    for (; i < count; ++i) ShadePixel(s, texel, out[i], unused);
}

// Shades a run of pixels with a run of texels.
void ShadeRun(const Shading& s, const std::uint32_t* texels, std::uint32_t* out, float* depth, int count) {
    int i = 0;
#if defined(__SSE2__)
    if (!s.zTest && !s.zWrite) {
#if defined(KIT_WIDE_SHADING)
        if (WideShadingOn()) i = ShadeFlatRunWide(s.colour, s.blending, s.alphaTest, texels, out, count);
#endif
        i += shade::FlatRunFor<Sse2Lanes>(s.colour, s.blending, s.alphaTest, texels + i, out + i, count - i);
    } else {
        const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s.colour)), _mm_setzero_si128());
        for (; i + 4 <= count; i += 4)
            ShadeFour(s, colour16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i)), out + i, depth + i);
    }
#endif
    for (; i < count; ++i) ShadePixel(s, texels[i], out[i], depth[i]);
}

// Index of the nearest texel along one axis for the pixel centre at c, or -1 outside.
inline int TexelAt(double c, double dstPos, double dstSize, double srcPos, double srcSize, int limit) {
    const double u = srcPos + (c - dstPos) * srcSize / dstSize;
    if (!(u >= 0.0) || !(u < static_cast<double>(limit))) return -1;
    return static_cast<int>(std::floor(u));
}

// First pixel whose centre lies at or after the edge e, clipped to [0, limit].
inline int FirstPixel(double e, int limit) {
    const double p = std::ceil(e - 0.5);
    if (p <= 0.0) return 0;
    if (p >= limit) return limit;
    return static_cast<int>(p);
}

Shading ShadingOf(const Quad& q, const RenderStates& states) {
    return Shading{q.colour, q.z, states.blending, states.alphaTest, states.zTest, states.zWrite};
}

// The pixels [first, last) of one axis whose texel lies inside the texture, and each one's
// texel. Texels move monotonically across the axis, so those pixels form one run.
struct AxisRun {
    int first = 0;
    int last = 0;
};

AxisRun MapAxis(int p0, int p1, double dstPos, double dstSize, double srcPos, double srcSize, int limit,
                std::vector<int>& texels) {
    texels.resize(static_cast<std::size_t>(p1 - p0));
    AxisRun run{p1, p1};
    for (int p = p0; p < p1; ++p) {
        const int t = TexelAt(p + 0.5, dstPos, dstSize, srcPos, srcSize, limit);
        texels[static_cast<std::size_t>(p - p0)] = t;
        if (t >= 0) {
            if (run.first == p1) run.first = p;
            run.last = p + 1;
        }
    }
    return run;
}

void DrawStraight(const Quad& q, const CTexture& tex, FrameBuffer& frame, const RenderStates& states) {
    const double x = q.dst.x, y = q.dst.y, w = q.dst.w, h = q.dst.h;
    const int x0 = FirstPixel(x, kW), x1 = FirstPixel(x + w, kW);
    const int y0 = FirstPixel(y, kH), y1 = FirstPixel(y + h, kH);
    if (x0 >= x1 || y0 >= y1) return;

    thread_local std::vector<int> columns, rows;
    thread_local std::vector<std::uint32_t> gathered;
    const AxisRun cols = MapAxis(x0, x1, x, w, q.src.x, q.src.w, tex.Width(), columns);
    const AxisRun rws = MapAxis(y0, y1, y, h, q.src.y, q.src.h, tex.Height(), rows);
    if (cols.first >= cols.last || rws.first >= rws.last) return;

    const int count = cols.last - cols.first;
    const int* texelColumn = columns.data() + (cols.first - x0);
    // An unscaled quad reads each row's texels straight from the texture.
    bool contiguous = true;
    for (int i = 1; i < count && contiguous; ++i) contiguous = texelColumn[i] == texelColumn[0] + i;
    if (!contiguous) gathered.resize(static_cast<std::size_t>(count));

    const Shading shading = ShadingOf(q, states);
    // A stretched quad samples the same texel row for several pixel rows: its gathered texels
    // are multiplied by the vertex colour once for all of them.
    Shading gatheredShading = shading;
    gatheredShading.colour = 0xFFFFFFFFu;
    int gatheredRow = -1;
    bool uniform = false;  // the gathered texels are all one
    for (int py = rws.first; py < rws.last; ++py) {
        const int ty = rows[static_cast<std::size_t>(py - y0)];
        const std::uint32_t* row = tex.Pixels() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(tex.Width());
        const std::uint32_t* texels = row + texelColumn[0];
        if (!contiguous) {
            if (ty != gatheredRow) {
                for (int i = 0; i < count; ++i) gathered[static_cast<std::size_t>(i)] = row[texelColumn[i]];
                if (shading.colour != 0xFFFFFFFFu) ModulateRun(gathered.data(), count, shading.colour);
                gatheredRow = ty;
                uniform = std::all_of(gathered.begin() + 1, gathered.begin() + count,
                                      [&](std::uint32_t t) { return t == gathered[0]; });
            }
            texels = gathered.data();
        }
        const std::size_t at = static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(cols.first);
        if (!contiguous && uniform && !shading.zTest && !shading.zWrite) {
            ShadeUniformRun(gatheredShading, gathered[0], frame.color.data() + at, count);
            continue;
        }
        ShadeRun(contiguous ? shading : gatheredShading, texels, frame.color.data() + at, frame.depth.data() + at,
                 count);
    }
}

// A turned quad's mapping from pixel centres back to texels.
struct Turn {
    double cx, s, c, offX, offY, w, h, srcX, srcY, stepU, stepV;
    int texW, texH;
};

// The texel of each of the pixels [first, first + count) of the row whose centre lies dy below
// the turning centre, -1 where it falls outside the rectangle or the texture. The vector path
// does the same double arithmetic, two pixels at a time.
void TurnedRowTexels(const Turn& t, double dy, int first, int count, std::int64_t* texels) {
    const double texW = t.texW, texH = t.texH;
    const double dys = dy * t.s, dyc = dy * t.c;
    int i = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const __m128d c = _mm_set1_pd(t.c), s = _mm_set1_pd(t.s), cx = _mm_set1_pd(t.cx);
    const __m128d w = _mm_set1_pd(t.w), h = _mm_set1_pd(t.h), tw = _mm_set1_pd(texW), th = _mm_set1_pd(texH);
    for (; i + 2 <= count; i += 2) {
        const __m128d centre = _mm_set_pd(first + i + 1 + 0.5, first + i + 0.5);
        const __m128d dx = _mm_sub_pd(centre, cx);
        const __m128d lx = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, c), _mm_set1_pd(dys)), _mm_set1_pd(t.offX));
        const __m128d ly = _mm_add_pd(_mm_sub_pd(_mm_set1_pd(dyc), _mm_mul_pd(dx, s)), _mm_set1_pd(t.offY));
        const __m128d u = _mm_add_pd(_mm_set1_pd(t.srcX), _mm_mul_pd(lx, _mm_set1_pd(t.stepU)));
        const __m128d v = _mm_add_pd(_mm_set1_pd(t.srcY), _mm_mul_pd(ly, _mm_set1_pd(t.stepV)));
        __m128d inside = _mm_and_pd(_mm_cmpge_pd(lx, zero), _mm_cmplt_pd(lx, w));
        inside = _mm_and_pd(inside, _mm_and_pd(_mm_cmpge_pd(ly, zero), _mm_cmplt_pd(ly, h)));
        inside = _mm_and_pd(inside, _mm_and_pd(_mm_cmpge_pd(u, zero), _mm_cmplt_pd(u, tw)));
        inside = _mm_and_pd(inside, _mm_and_pd(_mm_cmpge_pd(v, zero), _mm_cmplt_pd(v, th)));
        const int mask = _mm_movemask_pd(inside);
        // Lanes outside may hold anything; only the lanes inside are read.
        alignas(16) std::int32_t tu[4], tv[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(tu), _mm_cvttpd_epi32(u));
        _mm_store_si128(reinterpret_cast<__m128i*>(tv), _mm_cvttpd_epi32(v));
        for (int lane = 0; lane < 2; ++lane)
            texels[i + lane] = mask & (1 << lane) ? std::int64_t{tv[lane]} * t.texW + tu[lane] : -1;
    }
#endif
    for (; i < count; ++i) {
        const double dx = (first + i + 0.5) - t.cx;
        // Turn the pixel centre back by the angle into the rectangle's own frame.
        const double lx = dx * t.c + dys + t.offX;
        const double ly = dyc - dx * t.s + t.offY;
        const double u = t.srcX + lx * t.stepU, v = t.srcY + ly * t.stepV;
        const bool inside =
            lx >= 0.0 && lx < t.w && ly >= 0.0 && ly < t.h && u >= 0.0 && u < texW && v >= 0.0 && v < texH;
        // Both are not negative inside, so truncation is the floor.
        texels[i] = inside ? static_cast<std::int64_t>(v) * t.texW + static_cast<std::int64_t>(u) : -1;
    }
}

void DrawTurned(const Quad& q, const CTexture& tex, FrameBuffer& frame, const RenderStates& states) {
    const double x = q.dst.x, y = q.dst.y, w = q.dst.w, h = q.dst.h;
    const double cx = x + w * 0.5 + q.originX, cy = y + h * 0.5 + q.originY;
    const double s = Sine(q.angle), c = Sine(q.angle + 16384u);

    // Bounding box of the turned rectangle.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int corner = 0; corner < 4; ++corner) {
        const double dx = (corner & 1 ? x + w : x) - cx;
        const double dy = (corner & 2 ? y + h : y) - cy;
        const double rx = dx * c - dy * s + cx;
        const double ry = dx * s + dy * c + cy;
        minX = std::min(minX, rx), maxX = std::max(maxX, rx);
        minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    const int x0 = FirstPixel(minX, kW), x1 = FirstPixel(maxX + 1.0, kW);
    const int y0 = FirstPixel(minY, kH), y1 = FirstPixel(maxY + 1.0, kH);

    const Shading shading = ShadingOf(q, states);
    const double offX = cx - x, offY = cy - y;
    const Turn turn{cx, s, c, offX, offY, w, h, q.src.x, q.src.y, q.src.w / w, q.src.h / h, tex.Width(), tex.Height()};
    thread_local std::vector<std::int64_t> texels;
    thread_local std::vector<std::uint32_t> gathered(kW);
    for (int py = y0; py < y1; ++py) {
        const double dy = (py + 0.5) - cy;
        // Along the row lx and ly are linear in px: narrow the row to where both can lie
        // inside the rectangle (with a pixel to spare), then test each pixel exactly.
        double from = x0, to = x1;
        const auto narrow = [&](double at0, double slope, double limit) {  // 0 <= at0 + slope * dx < limit
            if (slope == 0.0) {
                if (!(at0 >= 0.0 && at0 < limit)) to = from;
                return;
            }
            double a = -at0 / slope, b = (limit - at0) / slope;
            if (a > b) std::swap(a, b);
            from = std::max(from, std::floor(a + cx - 0.5) - 1.0);
            to = std::min(to, std::ceil(b + cx - 0.5) + 2.0);
        };
        narrow(dy * s + offX, c, w);
        narrow(dy * c + offY, -s, h);
        // A quad far off the frame narrows the row to nothing, possibly beyond int range.
        if (!(from < to)) continue;
        // Each pixel's texel, -1 outside; the pixels inside then shade as runs, as a
        // straight quad's rows do.
        const int first = static_cast<int>(from), count = static_cast<int>(to) - first;
        texels.resize(static_cast<std::size_t>(count));
        TurnedRowTexels(turn, dy, first, count, texels.data());
        const std::size_t base = static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(first);
        for (int i = 0; i < count;) {
            if (texels[static_cast<std::size_t>(i)] < 0) {
                ++i;
                continue;
            }
            int end = i;
            for (; end < count && texels[static_cast<std::size_t>(end)] >= 0; ++end)
                gathered[static_cast<std::size_t>(end - i)] = tex.Pixels()[texels[static_cast<std::size_t>(end)]];
            ShadeRun(shading, gathered.data(), frame.color.data() + base + static_cast<std::size_t>(i),
                     frame.depth.data() + base + static_cast<std::size_t>(i), end - i);
            i = end;
        }
    }
}

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// Off only for headless runs that read no pixel.
bool pixelsDrawn = true;

}  // namespace

void SetPixelsDrawn(bool on) { pixelsDrawn = on; }
bool PixelsDrawn() { return pixelsDrawn; }

#if defined(KIT_WIDE_SHADING)
void SetWideShading(bool allowed) { wideShadingAllowed = allowed; }
bool WideShading() { return WideShadingOn(); }
#else
void SetWideShading(bool) {}
bool WideShading() { return false; }
#endif

void DrawQuad(const Quad& q, FrameBuffer& frame, const RenderStates& states) {
    if (!q.texture || q.texture->Width() <= 0 || q.texture->Height() <= 0) return;
    if (!(q.dst.w > 0.0f && q.dst.h > 0.0f)) return;
    if (!Finite(q.dst) || !Finite(q.src) || !std::isfinite(q.originX) || !std::isfinite(q.originY)) return;
    if (q.angle == 0)
        DrawStraight(q, *q.texture, frame, states);
    else
        DrawTurned(q, *q.texture, frame, states);
}

void DrawQuads(std::span<const Quad> quads, bool sortByDepth, FrameBuffer& frame, const RenderStates& states) {
    if (!pixelsDrawn) return;
    if (!sortByDepth) {
        for (const Quad& q : quads) DrawQuad(q, frame, states);
        return;
    }
    std::vector<std::size_t> order(quads.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A depth that is not a number sorts last (it never passes a depth test anyway).
    const auto key = [&](std::size_t i) { return std::isnan(quads[i].z) ? -INFINITY : quads[i].z; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
    for (std::size_t i : order) DrawQuad(quads[i], frame, states);
}

}  // namespace kit
