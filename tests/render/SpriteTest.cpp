#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "kit/render/Sprite2D.h"

namespace {

using kit::Rect;
using kit::test::MakeTexture;
using kit::test::Pixel;
using kit::test::ResetFrame;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// One batch bound to one texture, drawn and released by the test.
struct Batch {
    // A capacity of 4 quads: a hint that the tests exceed.
    explicit Batch(CTexture* texture, int zSort = 0) : sprite(CSprite2D::Create(4, 1, zSort)) {
        CSprite2D::SetTexture(sprite, 0, texture);
        CTexture::Release(texture);  // the batch holds its own reference
        CSprite2D::Begin(sprite);
    }
    ~Batch() { CSprite2D::Release(sprite); }
    void Quad(Rect dst, Rect src, std::uint32_t colour = kWhite, float z = 0.0f) {
        CSprite2D::DrawRect(sprite, dst, z, src, colour, 1);
    }
    void Draw() {
        CSprite2D::End(sprite);
        CSprite2D::Render(sprite);
    }
    CSprite2D* sprite;
};

CTexture* Solid(std::uint32_t argb) {
    return MakeTexture(1, 1, [=](int, int) { return argb; });
}

// Pixels whose centre lies inside the destination are drawn: left and top edges inside.
TEST(Sprite2D, CoversPixelsByTheirCentres) {
    struct Case {
        Rect dst;
        int first, last;  // drawn columns of row y = 5, inclusive; last < first: none
    } cases[] = {
        {{10.0f, 5.0f, 2.0f, 1.0f}, 10, 11},
        {{10.5f, 5.0f, 2.0f, 1.0f}, 10, 11},   // centre 10.5 lies on the left edge
        {{10.6f, 5.0f, 2.0f, 1.0f}, 11, 12},
        {{10.0f, 5.0f, 0.4f, 1.0f}, 10, 9},    // too thin to reach a centre
        {{10.0f, 5.0f, 0.5f, 1.0f}, 10, 9},    // right edge on the centre: outside
        {{-5.0f, 5.0f, 7.0f, 1.0f}, 0, 1},     // clipped at the frame's left edge
        {{636.0f, 5.0f, 9.0f, 1.0f}, 636, 639},
        {{10.0f, 5.0f, 0.0f, 1.0f}, 10, 9},    // empty and negative sizes draw nothing
        {{10.0f, 5.0f, -3.0f, 1.0f}, 10, 9},
    };
    for (const Case& c : cases) {
        ResetFrame();
        Batch b(Solid(kWhite));
        b.Quad(c.dst, {0, 0, 1, 1});
        b.Draw();
        for (int x = 0; x < 640; ++x) {
            const bool drawn = x >= c.first && x <= c.last;
            ASSERT_EQ(Pixel(x, 5) == kWhite, drawn) << "x " << x << " dst.x " << c.dst.x << " w " << c.dst.w;
        }
        EXPECT_EQ(Pixel(c.first, 4), 0xFF000000u);
    }
}

TEST(Sprite2D, SamplesNearestTexelAndClipsTheSource) {
    const std::uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    ResetFrame();
    Batch b(MakeTexture(4, 1, [&](int x, int) { return texels[x]; }));
    b.Quad({0, 0, 8, 1}, {0, 0, 4, 1});    // each texel twice
    b.Quad({0, 1, 4, 1}, {-2, 0, 4, 1});   // two texels left of the texture: not drawn
    b.Quad({0, 2, 4, 1}, {2, 0, 4, 1});    // two texels right of it
    b.Quad({0, 3, 2, 1}, {0, 0, 4, 1});    // halved: pixel centres map to 1 and 3
    b.Draw();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(x, 0), texels[x / 2]) << x;
    EXPECT_EQ(Pixel(0, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(2, 1), texels[0]);
    EXPECT_EQ(Pixel(1, 2), texels[3]);
    EXPECT_EQ(Pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(Pixel(0, 3), texels[1]);
    EXPECT_EQ(Pixel(1, 3), texels[3]);
}

// Colour modulation and the three blendings, in exactly rounded byte arithmetic.
TEST(Sprite2D, ModulatesAndBlends) {
    struct Case {
        const char* what;
        int blending;
        std::uint32_t texel, colour, background, expected;
    } cases[] = {
        {"replace ignores alpha", 0, 0x10FF8040u, kWhite, 0xFF000000u, 0xFFFF8040u},
        {"colour multiplies", 0, 0xFFFF8040u, 0xFF808080u, 0xFF000000u, 0xFF804020u},
        {"half over black", 1, 0xFFFFFFFFu, 0x80FFFFFFu, 0xFF000000u, 0xFF808080u},
        {"half over white", 1, 0xFF000000u, 0x80FFFFFFu, 0xFFFFFFFFu, 0xFF7F7F7Fu},
        {"texel alpha times colour alpha", 1, 0x80FFFFFFu, 0x80FFFFFFu, 0xFF000000u, 0xFF404040u},
        {"opaque replaces", 1, 0xFF123456u, kWhite, 0xFFFFFFFFu, 0xFF123456u},
        {"additive saturates", 2, 0xFF646464u, kWhite, 0xFFC8C8C8u, 0xFFFFFFFFu},
        {"additive by alpha", 2, 0xFF646464u, 0x80FFFFFFu, 0xFF0A0A0Au, 0xFF3C3C3Cu},
        {"frame stays opaque", 1, 0x40FFFFFFu, kWhite, 0xFF000000u, 0xFF404040u},
    };
    for (const Case& c : cases) {
        ResetFrame(c.background);
        kit::States().blending = c.blending;
        Batch b(Solid(c.texel));
        b.Quad({3, 3, 1, 1}, {0, 0, 1, 1}, c.colour);
        b.Draw();
        EXPECT_EQ(Pixel(3, 3), c.expected) << c.what;
    }
}

// Runs of pixels are shaded four at a time; each must come out exactly as when the pixel is
// drawn alone. Texels, backgrounds and depths are spread by a fixed sequence.
TEST(Sprite2D, RunsShadeLikeSinglePixels) {
    constexpr int kRun = 203;  // not a multiple of four: the tail is shaded one by one
    std::uint32_t seed = 1;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<std::uint32_t> texels(kRun), background(kRun);
    for (int x = 0; x < kRun; ++x) {
        texels[static_cast<std::size_t>(x)] = next();
        background[static_cast<std::size_t>(x)] = next() | 0xFF000000u;
    }
    texels[3] &= 0x00FFFFFFu;  // a few fully transparent and opaque texels for certain
    texels[7] |= 0xFF000000u;
    struct Config {
        int blending;
        bool alphaTest, depth;
        std::uint32_t colour;
    } configs[] = {
        {0, false, false, kWhite}, {0, true, false, 0x80FF8040u}, {1, true, false, kWhite},
        {1, false, true, 0xC0A0B0C0u}, {2, true, false, kWhite}, {2, false, true, 0x7FFFFFFFu},
        {1, true, true, 0x00FFFFFFu},
    };
    for (const Config& c : configs) {
        ResetFrame();
        auto& st = kit::States();
        st.blending = c.blending;
        st.alphaTest = c.alphaTest;
        st.zTest = st.zWrite = c.depth;
        auto& frame = kit::Frame();
        for (int x = 0; x < kRun; ++x)
            for (int y = 0; y < 2; ++y) {
                const auto at = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
                frame.color[at] = background[static_cast<std::size_t>(x)];
                frame.depth[at] = (x % 3 == 0) ? 5.0f : 50.0f;
            }
        Batch b(MakeTexture(kRun, 1, [&](int x, int) { return texels[static_cast<std::size_t>(x)]; }));
        b.Quad({0, 0, kRun, 1}, {0, 0, kRun, 1}, c.colour, 10.0f);
        for (int x = 0; x < kRun; ++x)
            b.Quad({static_cast<float>(x), 1, 1, 1}, {static_cast<float>(x), 0, 1, 1}, c.colour, 10.0f);
        b.Draw();
        for (int x = 0; x < kRun; ++x) {
            ASSERT_EQ(Pixel(x, 0), Pixel(x, 1)) << "blending " << c.blending << " x " << x;
            ASSERT_EQ(kit::test::Depth(x, 0), kit::test::Depth(x, 1)) << "blending " << c.blending << " x " << x;
        }
    }
}

TEST(Sprite2D, AlphaTestAndDepth) {
    ResetFrame(0xFF000000u);
    auto& st = kit::States();
    st.zTest = st.zWrite = true;
    {
        Batch b(MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0x00FFFFFFu : 0xFF00FF00u; }));
        b.Quad({0, 0, 2, 1}, {0, 0, 2, 1}, kWhite, 100.0f);
        b.Quad({0, 1, 2, 1}, {0, 0, 2, 1}, 0x00FFFFFFu, 100.0f);  // colour alpha 0 rejects too
        b.Draw();
    }
    EXPECT_EQ(kit::test::Depth(0, 0), kit::FrameBuffer::kFarDepth) << "a rejected pixel writes no depth";
    EXPECT_EQ(kit::test::Depth(1, 0), 100.0f);
    EXPECT_EQ(kit::test::Depth(1, 1), kit::FrameBuffer::kFarDepth);

    // Larger z is farther: behind the green pixel, in front of the empty one.
    {
        Batch b(Solid(0xFF0000FFu));
        b.Quad({0, 0, 2, 1}, {0, 0, 1, 1}, kWhite, 100.5f);
        b.Draw();
    }
    EXPECT_EQ(Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(1, 0), 0xFF00FF00u);
    // Equal z passes.
    {
        Batch b(Solid(0xFFFF0000u));
        b.Quad({0, 0, 2, 1}, {0, 0, 1, 1}, kWhite, 100.0f);
        b.Draw();
    }
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(1, 0), 0xFFFF0000u);

    // Without the alpha test an alpha-0 pixel blends to nothing but still writes depth.
    ResetFrame();
    st.alphaTest = false;
    st.zTest = st.zWrite = true;
    {
        Batch b(Solid(0x00FFFFFFu));
        b.Quad({0, 0, 1, 1}, {0, 0, 1, 1}, kWhite, 5.0f);
        b.Draw();
    }
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(kit::test::Depth(0, 0), 5.0f);
}

// A quarter turn is clockwise on screen about the destination's centre; only the low 16
// bits of the angle count.
TEST(Sprite2D, TurnsClockwiseAboutTheCentre) {
    for (std::uint32_t angle : {0x4000u, 0x14000u, 0xFFFF4000u}) {
        ResetFrame();
        Batch b(MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF0000FFu; }));
        CSprite2D::DrawRectRotated(b.sprite, {100, 100, 20, 10}, 0.0f, {0, 0, 2, 1}, kWhite, angle, 1, 0.0f, 0.0f);
        b.Draw();
        // The centre is (110, 105); the right (blue) half now points down.
        EXPECT_EQ(Pixel(110, 112), 0xFF0000FFu) << angle;
        EXPECT_EQ(Pixel(110, 97), 0xFFFF0000u) << angle;
        EXPECT_EQ(Pixel(103, 105), 0xFF000000u) << "the turned quad is 10 wide, 20 high";
        EXPECT_EQ(Pixel(110, 94), 0xFF000000u);
    }
    // A half turn mirrors both axes exactly.
    ResetFrame();
    Batch b(MakeTexture(4, 2, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 64 + y); }));
    CSprite2D::DrawRectRotated(b.sprite, {10, 10, 4, 2}, 0.0f, {0, 0, 4, 2}, kWhite, 0x8000, 1, 0.0f, 0.0f);
    b.Draw();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(10 + x, 10 + y), 0xFF000000u | static_cast<std::uint32_t>((3 - x) * 64 + (1 - y)));
}

// A turned quad billions of pixels away, on rows of the frame, draws nothing.
TEST(Sprite2D, TurnedQuadFarOffTheFrameDrawsNothing) {
    ResetFrame();
    Batch b(Solid(kWhite));
    for (float x : {3e9f, -3e9f})
        CSprite2D::DrawRectRotated(b.sprite, {x, 100, 10, 10}, 0.0f, {0, 0, 1, 1}, kWhite, 1, 1, 0.0f, 0.0f);
    b.Draw();
    for (std::uint32_t px : kit::Frame().color) ASSERT_EQ(px, 0xFF000000u);
}

TEST(Sprite2D, BatchGrowsAndKeepsOrder) {
    ResetFrame();
    {
        Batch b(Solid(kWhite));
        for (int i = 0; i < 500; ++i) b.Quad({static_cast<float>(i), 0, 1, 1}, {0, 0, 1, 1});
        EXPECT_EQ(b.sprite->QueuedQuads(), 500);
        b.Draw();
        EXPECT_EQ(Pixel(499, 0), kWhite);
    }
    // Queue order without sorting, farthest first with it.
    for (int zSort : {0, 1}) {
        ResetFrame();
        Batch b(Solid(kWhite), zSort);
        b.Quad({0, 0, 1, 1}, {0, 0, 1, 1}, 0xFFFF0000u, 10.0f);
        b.Quad({0, 0, 1, 1}, {0, 0, 1, 1}, 0xFF00FF00u, 20.0f);
        b.Quad({0, 0, 1, 1}, {0, 0, 1, 1}, 0xFF0000FFu, 20.0f);
        b.Draw();
        EXPECT_EQ(Pixel(0, 0), zSort ? 0xFFFF0000u : 0xFF0000FFu);
        // Begin empties the queue; Render without it draws the same queue again.
        CSprite2D::Begin(b.sprite);
        EXPECT_EQ(b.sprite->QueuedQuads(), 0);
    }
}

TEST(Sprite2D, NullHandlesAndMissingTexturesDrawNothing) {
    ResetFrame();
    CSprite2D::Begin(nullptr);
    CSprite2D::DrawRect(nullptr, {0, 0, 10, 10}, 0.0f, {0, 0, 1, 1}, kWhite, 1);
    CSprite2D::DrawRectRotated(nullptr, {0, 0, 10, 10}, 0.0f, {0, 0, 1, 1}, kWhite, 5, 1, 0.0f, 0.0f);
    CSprite2D::End(nullptr);
    CSprite2D::Render(nullptr);
    EXPECT_FALSE(CSprite2D::SetTexture(nullptr, 0, nullptr));
    EXPECT_FALSE(CPrimitive2D::Resize(nullptr, 6));
    CSprite2D::Release(nullptr);
    CTexture::Release(nullptr);

    Batch b(nullptr);
    b.Quad({0, 0, 10, 10}, {0, 0, 1, 1});
    b.Draw();
    for (std::uint32_t px : kit::Frame().color) ASSERT_EQ(px, 0xFF000000u);
}

// The batch holds its texture: released by its creator, it lives while bound.
TEST(Sprite2D, HoldsItsTexture) {
    CTexture* tex = Solid(kWhite);
    CSprite2D* sprite = CSprite2D::Create(1, 1, 0);
    CSprite2D::SetTexture(sprite, 0, tex);
    EXPECT_EQ(tex->RefCount(), 2);
    CTexture::Release(tex);
    EXPECT_EQ(tex->RefCount(), 1);
    ResetFrame();
    CSprite2D::Begin(sprite);
    CSprite2D::DrawRect(sprite, {0, 0, 1, 1}, 0.0f, {0, 0, 1, 1}, kWhite, 1);
    CSprite2D::Render(sprite);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    CSprite2D::Release(sprite);
}

}  // namespace
