// The rasterizer's shading against the plain per-pixel arithmetic of its rules, over every
// alpha value, a spread of colours and frame contents, every blending and test setting, and
// runs of every length around the vector widths (four pixels, or eight with AVX2): straight,
// stretched from one texel and stretched from several.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kit/render/FrameBuffer.h"
#include "kit/render/Raster.h"
#include "kit/render/Texture.h"

namespace {

std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; }

std::uint32_t Channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// One pixel by the rules: the texel times the vertex colour, the alpha and depth tests, then
// replace, mix by alpha or add by alpha; the frame stays opaque.
void Expected(const kit::RenderStates& st, std::uint32_t texel, std::uint32_t colour, float z, std::uint32_t& out,
              float& depth) {
    std::uint32_t c[4];
    for (int k = 0; k < 4; ++k) c[k] = Mul255(Channel(texel, 8 * k), Channel(colour, 8 * k));
    const std::uint32_t a = c[3];
    if (st.alphaTest && a == 0) return;
    if (st.zTest && !(z <= depth)) return;
    if (st.zWrite) depth = z;
    std::uint32_t result = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t d = Channel(out, 8 * k);
        std::uint32_t v = c[k];
        if (st.blending == 1) v = (c[k] * a + d * (255 - a) + 127) / 255;
        if (st.blending == 2) v = std::min<std::uint32_t>(255, d + Mul255(c[k], a));
        result |= v << (8 * k);
    }
    out = result;
}

struct Shape {
    const char* name;
    int texWidth, texHeight;  // the texture, drawn whole
    int left, top, width, height;
};

// Shades every case one way: eight pixels at a time where the processor allows (wide), or
// four at a time.
void CheckVectorRuns(bool wide) {
    kit::SetWideShading(wide);
    // Turned off, it must be off: else the four-pixel way goes untested wherever AVX2 is.
    if (!wide) {
        ASSERT_FALSE(kit::WideShading());
    }
    std::mt19937 random(11);
    const Shape shapes[] = {
        {"a row of every alpha", 256, 4, 3, 5, 256, 4},
        {"one texel stretched (a fade)", 1, 1, 1, 2, 203, 3},
        {"three by two stretched", 3, 2, 7, 1, 61, 5},
    };
    std::vector<Shape> widths;
    for (int w = 1; w <= 17; ++w) widths.push_back({"a short straight run", w, 2, 1 + w, 9, w, 2});
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xC0408020u, 0x00FFFFFFu, 0xFF7F7F7Fu, 0x01FEFDFCu};
    auto& frame = kit::Frame();
    for (int blending = 0; blending <= 2; ++blending) {
        for (int tests = 0; tests < 4; ++tests) {
            kit::RenderStates st;
            st.blending = blending;
            st.alphaTest = (tests & 1) != 0;
            st.zTest = st.zWrite = (tests & 2) != 0;
            std::vector<Shape> all(std::begin(shapes), std::end(shapes));
            all.insert(all.end(), widths.begin(), widths.end());
            for (const Shape& shape : all) {
                for (std::uint32_t colour : colours) {
                    SCOPED_TRACE(std::string(shape.name) + ", width " + std::to_string(shape.width) + ", blending " +
                                 std::to_string(blending) + ", tests " + std::to_string(tests) + ", colour " +
                                 std::to_string(colour));
                    // Texels: the alphas of a row run 0 to 255 from column 0, colours at random.
                    kit::PixelVector texels(std::size_t(shape.texWidth) * std::size_t(shape.texHeight));
                    for (int y = 0; y < shape.texHeight; ++y)
                        for (int x = 0; x < shape.texWidth; ++x)
                            texels[std::size_t(y) * std::size_t(shape.texWidth) + std::size_t(x)] =
                                std::uint32_t((x + 37 * y) % 256) << 24 | (random() & 0xFFFFFFu);
                    if (shape.texWidth == 1) texels[0] = 0x80000000u | (random() & 0xFFFFFFu);
                    CTexture* tex = CTexture::CreateFromPixels(shape.texWidth, shape.texHeight, texels);
                    for (int y = 0; y < 16; ++y) {
                        for (int x = 0; x < 272; ++x) {
                            const std::size_t at = std::size_t(y) * kit::FrameBuffer::kWidth + std::size_t(x);
                            frame.color[at] = random();
                            frame.depth[at] = float(random() % 3);
                        }
                    }
                    kit::PixelVector colour0 = frame.color;
                    auto depth0 = frame.depth;
                    const float z = 1.0f;
                    const kit::Quad quad{tex,
                                         {float(shape.left), float(shape.top), float(shape.width), float(shape.height)},
                                         {0, 0, float(shape.texWidth), float(shape.texHeight)},
                                         z,
                                         colour,
                                         0,
                                         0.0f,
                                         0.0f};
                    kit::DrawQuad(quad, frame, st);
                    for (int py = shape.top; py < shape.top + shape.height; ++py) {
                        for (int px = shape.left; px < shape.left + shape.width; ++px) {
                            const int tx = int(std::floor((px + 0.5 - shape.left) * shape.texWidth / shape.width));
                            const int ty = int(std::floor((py + 0.5 - shape.top) * shape.texHeight / shape.height));
                            const std::size_t at = std::size_t(py) * kit::FrameBuffer::kWidth + std::size_t(px);
                            Expected(st, texels[std::size_t(ty) * std::size_t(shape.texWidth) + std::size_t(tx)], colour, z, colour0[at],
                                     depth0[at]);
                        }
                    }
                    ASSERT_EQ(frame.color, colour0);
                    ASSERT_EQ(frame.depth, depth0);
                    CTexture::Release(tex);
                }
            }
        }
    }
}

TEST(Shading, VectorRunsMatchThePerPixelArithmetic) {
    CheckVectorRuns(false);
    kit::SetWideShading(true);
}

TEST(Shading, WideVectorRunsMatchThePerPixelArithmetic) {
    if (!kit::WideShading()) GTEST_SKIP() << "this processor shades four pixels at a time only";
    CheckVectorRuns(true);
}

}  // namespace
