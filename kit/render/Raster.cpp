#include "Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "kit/render/Texture.h"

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

struct Shader {
    const RenderStates& states;
    std::uint32_t colour;
    float z;

    // Shades one pixel with one texel.
    inline void operator()(std::uint32_t texel, std::uint32_t& out, float& depth) const {
        std::uint32_t a = texel >> 24;
        std::uint32_t r = (texel >> 16) & 0xFF;
        std::uint32_t g = (texel >> 8) & 0xFF;
        std::uint32_t b = texel & 0xFF;
        if (colour != 0xFFFFFFFFu) {
            a = Mul255(a, colour >> 24);
            r = Mul255(r, (colour >> 16) & 0xFF);
            g = Mul255(g, (colour >> 8) & 0xFF);
            b = Mul255(b, colour & 0xFF);
        }
        if (states.alphaTest && a == 0) return;
        if (states.zTest && !(z <= depth)) return;
        if (states.zWrite) depth = z;
        const std::uint32_t d = out;
        const std::uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
        switch (states.blending) {
            case 1:
                if (a != 255) {
                    const std::uint32_t ia = 255 - a;
                    r = Div255(r * a + dr * ia);
                    g = Div255(g * a + dg * ia);
                    b = Div255(b * a + db * ia);
                }
                break;
            case 2:
                r = std::min<std::uint32_t>(255, dr + Mul255(r, a));
                g = std::min<std::uint32_t>(255, dg + Mul255(g, a));
                b = std::min<std::uint32_t>(255, db + Mul255(b, a));
                break;
            default:
                break;
        }
        out = 0xFF000000u | r << 16 | g << 8 | b;
    }
};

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

void DrawStraight(const Quad& q, const CTexture& tex, FrameBuffer& frame, const RenderStates& states) {
    const double x = q.dst.x, y = q.dst.y, w = q.dst.w, h = q.dst.h;
    const int x0 = FirstPixel(x, kW), x1 = FirstPixel(x + w, kW);
    const int y0 = FirstPixel(y, kH), y1 = FirstPixel(y + h, kH);
    if (x0 >= x1 || y0 >= y1) return;

    thread_local std::vector<int> columns;
    columns.resize(static_cast<std::size_t>(x1 - x0));
    bool anyColumn = false;
    for (int px = x0; px < x1; ++px) {
        const int t = TexelAt(px + 0.5, x, w, q.src.x, q.src.w, tex.Width());
        columns[static_cast<std::size_t>(px - x0)] = t;
        anyColumn |= t >= 0;
    }
    if (!anyColumn) return;

    const Shader shade{states, q.colour, q.z};
    const std::uint32_t* texels = tex.Pixels();
    for (int py = y0; py < y1; ++py) {
        const int ty = TexelAt(py + 0.5, y, h, q.src.y, q.src.h, tex.Height());
        if (ty < 0) continue;
        const std::uint32_t* row = texels + static_cast<std::size_t>(ty) * static_cast<std::size_t>(tex.Width());
        const std::size_t base = static_cast<std::size_t>(py) * kW;
        std::uint32_t* out = frame.color.data() + base;
        float* depth = frame.depth.data() + base;
        for (int px = x0; px < x1; ++px) {
            const int tx = columns[static_cast<std::size_t>(px - x0)];
            if (tx >= 0) shade(row[tx], out[px], depth[px]);
        }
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

    const Shader shade{states, q.colour, q.z};
    const double offX = cx - x, offY = cy - y;
    for (int py = y0; py < y1; ++py) {
        const double dy = (py + 0.5) - cy;
        const std::size_t base = static_cast<std::size_t>(py) * kW;
        for (int px = x0; px < x1; ++px) {
            const double dx = (px + 0.5) - cx;
            // Turn the pixel centre back by the angle into the rectangle's own frame.
            const double lx = dx * c + dy * s + offX;
            const double ly = dy * c - dx * s + offY;
            if (!(lx >= 0.0 && lx < w && ly >= 0.0 && ly < h)) continue;
            const int tx = TexelAt(lx, 0.0, w, q.src.x, q.src.w, tex.Width());
            const int ty = TexelAt(ly, 0.0, h, q.src.y, q.src.h, tex.Height());
            if (tx < 0 || ty < 0) continue;
            shade(tex.Pixels()[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tex.Width()) +
                               static_cast<std::size_t>(tx)],
                  frame.color[base + static_cast<std::size_t>(px)], frame.depth[base + static_cast<std::size_t>(px)]);
        }
    }
}

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

}  // namespace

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
