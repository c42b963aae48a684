#pragma once
// What the debug menu needs from the program around it: measuring and drawing text, filling
// rectangles, printing messages and reading an analog axis. The program installs one host;
// without one every measurement is 0, nothing is drawn or printed and the axis reads 0.

#include <cstdint>

namespace zql::debug {

class DebugMenuHost {
public:
    virtual ~DebugMenuHost() = default;
    // The analog axis used for editing float values, -1 to 1, and its dead zone.
    virtual float AxisValue() = 0;
    virtual float DeadZone() = 0;
    virtual std::int32_t TextWidth(const char* text) = 0;
    virtual std::int32_t LineHeight() = 0;
    // Colours are 0xRRGGBBAA.
    virtual void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::uint32_t colour) = 0;
    virtual void DrawText(std::int32_t x, std::int32_t y, std::uint32_t colour, const char* text) = 0;
    virtual void Print(const char* text) = 0;
};

// The installed host, or null.
void SetMenuHost(DebugMenuHost* host);
DebugMenuHost* GetMenuHost();

std::int32_t MenuHostTextWidth(const char* text);
std::int32_t MenuHostLineHeight();
// Formats into 256 bytes (longer text is cut) and prints through the host.
void MenuPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where an element's update and drawing take place: the row's top left, the row's and the
// name column's widths, the panel's height, the row's state and index.
struct MenuContext {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t rowWidth = 0;
    std::int32_t panelHeight = 0;
    std::int32_t nameWidth = 0;
    std::uint8_t selected = 0;
    std::uint8_t entered = 0;
    std::int32_t row = 0;
};

inline constexpr std::uint32_t kMenuTextNormal = 0xC0C0C0FFu;
inline constexpr std::uint32_t kMenuTextCursor = 0xFFFF00FFu;
inline constexpr std::uint32_t kMenuTextEntered = 0x808080FFu;
// The gap between the name column and the value column.
inline constexpr std::int32_t kMenuColumnGap = 10;

// Draws one text on the context's row in the colour of the row's state. Modes: 0 and 3 left;
// 1 centred in the row; 2 and 8 right-aligned in the row; 4 centred and 5 right-aligned in
// the name column; 6 at the left of the value column; 7 centred in the value column.
void DrawMenuText(int mode, const MenuContext& context, const char* text);
inline void DrawMenuTextLeft(const MenuContext& context, const char* text) { DrawMenuText(0, context, text); }
// The same after formatting into 256 bytes.
void DrawMenuTextF(int mode, const MenuContext& context, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace zql::debug
