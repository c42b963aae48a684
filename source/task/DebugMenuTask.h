#pragma once
// What shows and drives the debug menu in this game (the menu itself leaves this open): a
// host that draws with the system glyph font, and a resident task that, while the debug-menu
// scene runs, feeds the menu's buttons from the keyboard and updates the root menu from the
// top left of the screen.
//
// Keys: Enter decides, Esc or Backspace cancels, the arrows move and step values, left
// Shift steps fast and left Ctrl jumps to a bound while editing. Z (held) leaves the menu
// for the title, as the scene loop has it.

#include <cstdint>
#include <memory>

#include "zql/debug/MenuHost.h"
#include "zql/schedule/Function.h"

class CSprite2D;
class CTexture;

// Texts in the system glyph font; rectangles as quads of one white texel. No analog axis.
class GlyphMenuHost final : public zql::debug::DebugMenuHost {
public:
    GlyphMenuHost();
    ~GlyphMenuHost() override;
    GlyphMenuHost(const GlyphMenuHost&) = delete;
    GlyphMenuHost& operator=(const GlyphMenuHost&) = delete;

    float AxisValue() override { return 0.0f; }
    float DeadZone() override { return 0.0f; }
    std::int32_t TextWidth(const char* text) override;
    std::int32_t LineHeight() override;
    void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::uint32_t colour) override;
    void DrawText(std::int32_t x, std::int32_t y, std::uint32_t colour, const char* text) override;
    // Messages go to the trace.
    void Print(const char* text) override;

private:
    CTexture* white_ = nullptr;
    CSprite2D* fills_ = nullptr;
};

// Installs its host when it starts and removes it when it ends.
class CTaskDebugMenu final : public zql::schedule::CFunction {
public:
    void OnStart() override;
    void OnEnd() override;
    void Update(std::uint32_t phaseBit) override;

private:
    std::unique_ptr<GlyphMenuHost> host_;
};
