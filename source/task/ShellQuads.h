#pragma once
// The quads the title and the stage select draw with: sheet rectangles at the front depth,
// white (untinted) unless given a colour, and a sprite's batch ended and rendered in one call.

#include <cstdint>

#include "kit/render/Sprite2D.h"

namespace shellquads {

inline constexpr float kDepth = 32767.0f;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr kit::Rect kWholeWindow{0, 0, 640, 480};
// A texel of the black sheet, stretched over the window for fades.
inline constexpr kit::Rect kBlackTexel{0, 0, 1, 1};
// Frames of the fade from black as a screen opens.
inline constexpr int kFadeInFrames = 25;

// A click target, its edges included.
struct HitBox {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

inline std::uint32_t WhiteWithAlpha(int alpha) { return (static_cast<std::uint32_t>(alpha) & 0xFFu) << 24 | 0xFFFFFFu; }

inline void Quad(CSprite2D* sprite, const kit::Rect& dst, const kit::Rect& src, std::uint32_t colour = kWhite) {
    CSprite2D::DrawRect(sprite, dst, kDepth, src, colour, 1);
}

inline void EndAndRender(CSprite2D* sprite) {
    CSprite2D::End(sprite);
    CSprite2D::Render(sprite);
}

}  // namespace shellquads
