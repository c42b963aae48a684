/*
 * Holds the one installed host and routes all measuring, printing and text drawing through it,
 * doing nothing or returning 0 when none is installed. Text is aligned within the row a
 * MenuContext describes and coloured by that row's state.
 */
#include "zql/debug/MenuHost.h"

#include <cstdarg>
#include <cstdio>

namespace zql::debug {

namespace {

DebugMenuHost* installedHost = nullptr;

constexpr std::size_t kTextBuffer = 256;

}  // namespace

void SetMenuHost(DebugMenuHost* host) { installedHost = host; }

DebugMenuHost* GetMenuHost() { return installedHost; }

std::int32_t MenuHostTextWidth(const char* text) {
    return installedHost ? installedHost->TextWidth(text ? text : "") : 0;
}

std::int32_t MenuHostLineHeight() { return installedHost ? installedHost->LineHeight() : 0; }

void MenuPrint(const char* format, ...) {
    if (!installedHost) return;
    char buffer[kTextBuffer];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts text past 255 bytes and always terminates it.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    installedHost->Print(buffer);
}

void DrawMenuText(int mode, const MenuContext& context, const char* text) {
    if (!installedHost) return;
    if (!text) text = "";
    // Entered takes precedence over selected.
    const std::uint32_t colour = context.entered    ? kMenuTextEntered
                                 : context.selected ? kMenuTextCursor
                                                    : kMenuTextNormal;
    const std::int32_t w = installedHost->TextWidth(text);
    std::int32_t x = context.x;
    switch (mode) {
        case 1: x += (context.rowWidth - w) / 2; break;
        case 2:
        case 8: x += context.rowWidth - w; break;
        case 4: x += (context.nameWidth - w) / 2; break;
        case 5: x += context.nameWidth - w; break;
        case 6: x += context.nameWidth + kMenuColumnGap; break;
        // Example: nameWidth 60, rowWidth 200, text 40 wide gives 60 + 10 + (200-60-40-10)/2 = 115
        // past x. Text wider than its column gives a negative offset.
        case 7: x += context.nameWidth + kMenuColumnGap + (context.rowWidth - context.nameWidth - w - kMenuColumnGap) / 2; break;
        default: break;
    }
    installedHost->DrawText(x, context.y, colour, text);
}

void DrawMenuTextF(int mode, const MenuContext& context, const char* format, ...) {
    char buffer[kTextBuffer];
    va_list args;
    va_start(args, format);
    // Formatting happens even without a host; DrawMenuText then draws nothing.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DrawMenuText(mode, context, buffer);
}

}  // namespace zql::debug
