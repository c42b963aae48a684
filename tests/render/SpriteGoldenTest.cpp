// Golden frames of sprite drawing: one small test card drawn in the ways the game draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Golden.h"
#include "RenderFixtures.h"
#include "kit/render/Sprite2D.h"

namespace {

using kit::Rect;

// A 32 x 32 card: four coloured quadrants, a white diagonal, a transparent two-pixel border
// and a half-transparent band across the middle rows.
CTexture* TestCard() {
    return kit::test::MakeTexture(32, 32, [](int x, int y) -> std::uint32_t {
        if (x < 2 || y < 2 || x >= 30 || y >= 30) return 0x00FF00FFu;
        if (x == y) return 0xFFFFFFFFu;
        std::uint32_t rgb = x < 16 ? (y < 16 ? 0xE03030u : 0x30C040u) : (y < 16 ? 0x3050E0u : 0xF0D020u);
        const std::uint32_t alpha = (y >= 14 && y < 18) ? 0x80u : 0xFFu;
        return alpha << 24 | rgb;
    });
}

constexpr Rect kCard{0, 0, 32, 32};

struct Fixture {
    const char* name;
    std::function<void(CSprite2D*)> draw;  // queues quads on a batch bound to the card
    int zSort = 0;
};

void Quad(CSprite2D* s, Rect dst, Rect src = kCard, std::uint32_t colour = 0xFFFFFFFFu, float z = 32767.0f) {
    CSprite2D::DrawRect(s, dst, z, src, colour, 1);
}

const Fixture kFixtures[] = {
    {"plain",
     [](CSprite2D* s) {
         Quad(s, {8, 8, 32, 32});
         Quad(s, {48.5f, 8.25f, 32, 32});  // half-pixel positions round by pixel centres
         Quad(s, {96, 8, 16, 16}, {16, 16, 16, 16});
         Quad(s, {-16, 460, 32, 32});  // clipped by the frame's edges
         Quad(s, {624, -16, 32, 32});
     }},
    {"scaled",
     [](CSprite2D* s) {
         Quad(s, {20, 20, 128, 128});
         Quad(s, {160, 20, 20, 20});
         Quad(s, {200, 20, 77.5f, 45.25f});
         Quad(s, {300, 20, 300, 10});
         Quad(s, {20, 200, 600, 260}, {2, 2, 28, 28});
     }},
    {"rotated",
     [](CSprite2D* s) {
         const std::uint32_t angles[] = {0x1000, 0x2000, 0x4000, 0x6000, 0xC000, 0x12000};
         for (int i = 0; i < 6; ++i)
             CSprite2D::DrawRectRotated(s, {40.0f + 100.0f * i, 40, 64, 64}, 0.0f, kCard, 0xFFFFFFFFu, angles[i], 1,
                                        0.0f, 0.0f);
         CSprite2D::DrawRectRotated(s, {100, 200, 192, 64}, 0.0f, kCard, 0xFFFFFFFFu, 0x2AAA, 1, 0.0f, 0.0f);
         CSprite2D::DrawRectRotated(s, {400, 200, 160, 160}, 0.0f, {8, 8, 16, 16}, 0xFFFFFFFFu, 0xF000, 1, 0.0f,
                                    0.0f);
     }},
    {"colour_modulated",
     [](CSprite2D* s) {
         const std::uint32_t colours[] = {0xFFFFFFFFu, 0xFFFF8080u, 0xFF00FF00u, 0x80FFFFFFu, 0x40FFFFFFu, 0xFF000000u};
         for (int i = 0; i < 6; ++i) Quad(s, {20.0f + 100.0f * i, 40, 90, 90}, kCard, colours[i]);
     }},
    {"additive",
     [](CSprite2D* s) {
         kit::States().blending = 2;
         Quad(s, {40, 40, 160, 160});
         Quad(s, {120, 120, 160, 160});
         Quad(s, {200, 40, 160, 160}, kCard, 0x80FFFFFFu);
         Quad(s, {400, 40, 160, 160}, kCard, 0xFF808080u);
     }},
    {"alpha_tested",
     [](CSprite2D* s) {
         kit::States().blending = 0;  // no blending: only the test keeps the border out
         Quad(s, {40, 40, 128, 128});
         CSprite2D::End(s);
         CSprite2D::Render(s);
         CSprite2D::Begin(s);
         kit::States().alphaTest = false;
         Quad(s, {240, 40, 128, 128});
     }},
    {"depth_ordered",
     [](CSprite2D* s) {
         kit::States().zTest = kit::States().zWrite = true;
         // Queued near to far: the depth test keeps the near card on top.
         Quad(s, {100, 100, 128, 128}, kCard, 0xFFFFFFFFu, 100.0f);
         Quad(s, {150, 150, 128, 128}, kCard, 0xFF8080FFu, 200.0f);
         Quad(s, {200, 200, 128, 128}, kCard, 0xFFFF8080u, 300.0f);
         // The transparent border and the half-transparent band of the near cards let the
         // far ones show only where the alpha test rejected pixels.
     }},
    {"depth_sorted_batch",
     [](CSprite2D* s) {
         // A sorting batch draws far to near, so blending stacks correctly without depth.
         Quad(s, {100, 100, 128, 128}, kCard, 0xFFFFFFFFu, 100.0f);
         Quad(s, {150, 150, 128, 128}, kCard, 0xFF8080FFu, 200.0f);
         Quad(s, {200, 200, 128, 128}, kCard, 0xFFFF8080u, 300.0f);
     },
     1},
    {"source_out_of_range",
     [](CSprite2D* s) {
         Quad(s, {40, 40, 128, 128}, {-16, -16, 64, 64});
         Quad(s, {240, 40, 128, 128}, {24, 24, 32, 32});
         Quad(s, {440, 40, 128, 128}, {40, 40, 32, 32});  // wholly outside: nothing
     }},
};

class SpriteGolden : public testing::TestWithParam<Fixture> {};

TEST_P(SpriteGolden, MatchesGoldenFrame) {
    const Fixture& f = GetParam();
    kit::test::ResetFrame(0xFF203040u);
    CTexture* card = TestCard();
    CSprite2D* sprite = CSprite2D::Create(8, 1, f.zSort);
    CSprite2D::SetTexture(sprite, 0, card);
    CSprite2D::Begin(sprite);
    f.draw(sprite);
    CSprite2D::End(sprite);
    CSprite2D::Render(sprite);
    CSprite2D::Release(sprite);
    CTexture::Release(card);
    EXPECT_EQ(kit::test::CompareFrameWithGolden(std::string("sprite_") + f.name), "");
}

INSTANTIATE_TEST_SUITE_P(Frames, SpriteGolden, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

}  // namespace
