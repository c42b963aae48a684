/*
 * Connects the debug menu to the game's input and drawing. GlyphMenuHost measures and draws menu
 * text in the system glyph font and fills rectangles by stretching one white texel. CTaskDebugMenu
 * installs that host for its own lifetime. In each scene phase while the debug-menu scene is next,
 * it reads the keyboard into menu buttons, advances their hold timers by one 60th of a second and
 * updates the root menu, all inside one Kit3D scene.
 */
#include "source/task/DebugMenuTask.h"

#include <array>
#include <string>
#include <string_view>

#include "formats/ShiftJis.h"
#include "kit/KeyCodes.h"
#include "kit/Kit.h"
#include "kit/KitInput.h"
#include "kit/Trace.h"
#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"
#include "source/schedule/SceneLoop.h"
#include "source/schedule/sys/_sys_interface.h"
#include "zql/debug/Menu.h"
#include "zql/debug/MenuInput.h"

namespace {

using namespace zql::debug;

// The root panel's wished top left.
constexpr std::int32_t kRootX = 40;
constexpr std::int32_t kRootY = 40;
// The game runs at a fixed 60 frames a second; the hold timers count in frames of it.
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct ButtonKeys {
    MenuButton button;
    // Either of the two keys presses the button; a button with a single key lists it twice.
    int keys[2];
};

constexpr ButtonKeys kButtonKeys[] = {
    {MenuDecide, {DIK_RETURN, DIK_RETURN}}, {MenuCancel, {DIK_ESCAPE, DIK_BACK}}, {MenuUp, {DIK_UP, DIK_UP}},
    {MenuDown, {DIK_DOWN, DIK_DOWN}},       {MenuLeft, {DIK_LEFT, DIK_LEFT}},    {MenuRight, {DIK_RIGHT, DIK_RIGHT}},
    {MenuFast, {DIK_LSHIFT, DIK_LSHIFT}},   {MenuToBound, {DIK_LCONTROL, DIK_LCONTROL}},
};

// 0xRRGGBBAA as the kit's ARGB.
std::uint32_t ToArgb(std::uint32_t rgba) { return (rgba >> 8) | (rgba << 24); }

}  // namespace

GlyphMenuHost::GlyphMenuHost()
    : white_(CTexture::CreateFromPixels(1, 1, {0xFFFFFFFFu})), fills_(CSprite2D::Create(1, 1, 0)) {
    CSprite2D::SetTexture(fills_, 0, white_);
}

GlyphMenuHost::~GlyphMenuHost() {
    // The sprite is released before the texture it uses.
    CSprite2D::Release(fills_);
    CTexture::Release(white_);
}

// The pen's travel over the text as the glyph font lays it out on one line: a space or a
// one-byte glyph half an advance, any other character a whole one.
std::int32_t GlyphMenuHost::TextWidth(const char* text) {
    // Without a font or text, the width is 0.
    if (!SystemGlyphFont || !text) return 0;
    const int advance = SystemGlyphFont->GetFontSize();
    std::string_view rest(text);
    int halves = 0;
    while (!rest.empty()) {
        std::uint16_t code = 0;
        const int length = SjisNextChar(rest, &code);
        rest.remove_prefix(static_cast<std::size_t>(length));
        // A lead byte left without a trail byte at the end of the text stops the count.
        if (length == 1 && IsSjisLeadByte(static_cast<std::uint8_t>(code))) break;
        // At font size 16, "A1" is two halves, 16 pixels, if both have one-byte glyphs, and one
        // two-byte character is also 16.
        const bool half = code == ' ' || (code <= 0xFF && SystemGlyphFont->GlyphOfCode(code));
        halves += half ? 1 : 2;
    }
    // Integer division rounds down an odd count: three halves at size 15 give 22.
    return halves * advance / 2;
}

std::int32_t GlyphMenuHost::LineHeight() { return SystemGlyphFont ? SystemGlyphFont->GetFontSize() : 0; }

void GlyphMenuHost::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             std::uint32_t colour) {
    CSprite2D::Begin(fills_);
    // The source is the whole 1 by 1 texture.
    CSprite2D::DrawRect(fills_, kit::Rect{float(x), float(y), float(width), float(height)}, 0.0f,
                        kit::Rect{0.0f, 0.0f, 1.0f, 1.0f}, ToArgb(colour), 1);
    CSprite2D::End(fills_);
    // Each fill renders at once, as each text does, so fills and texts appear in the order they
    // are called.
    CSprite2D::Render(fills_);
}

void GlyphMenuHost::DrawText(std::int32_t x, std::int32_t y, std::uint32_t colour, const char* text) {
    CFontSprite2D::Begin(SystemGlyphFont, 0);
    // Null text draws as empty.
    CFontSprite2D::DrawText(SystemGlyphFont, text ? text : "", x, y, 0.0f, ToArgb(colour));
    CFontSprite2D::End(SystemGlyphFont);
    CFontSprite2D::Render(SystemGlyphFont);
}

void GlyphMenuHost::Print(const char* text) { kit::Trace(std::string(text ? text : "") + "\n"); }

void CTaskDebugMenu::OnStart() {
    host_ = std::make_unique<GlyphMenuHost>();
    SetMenuHost(host_.get());
}

void CTaskDebugMenu::OnEnd() {
    // A host installed by anyone else is left in place.
    if (GetMenuHost() == host_.get()) SetMenuHost(nullptr);
    host_.reset();
}

void CTaskDebugMenu::Update(std::uint32_t phaseBit) {
    // EndScene runs only after a successful BeginScene; outside the scene phase or the debug-menu
    // scene nothing happens.
    if (phaseBit != PhaseScene || NextScene != SceneDebugMenu || !Kit3D::BeginScene()) return;
    std::array<bool, MenuButtonCount> down{};
    for (const ButtonKeys& b : kButtonKeys) {
        down[static_cast<std::size_t>(b.button)] = KitInput::GetKeyState(b.keys[0]) || KitInput::GetKeyState(b.keys[1]);
    }
    // A fixed frame time is passed rather than a measured one.
    FeedMenuButtons(down, kFrameSeconds);
    MenuContext context;
    context.x = kRootX;
    context.y = kRootY;
    CMenuSystem::GetRoot().Update(context);
    Kit3D::EndScene();
}
