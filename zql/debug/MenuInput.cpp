#include "zql/debug/MenuInput.h"

#include <cmath>

#include "zql/debug/MenuHost.h"

namespace zql::debug {

std::array<std::uint8_t, MenuButtonCount> MenuButtonNow{};
std::array<std::uint8_t, MenuButtonCount> MenuButtonPrev{};
std::array<float, 4> MenuHoldTime{};
std::uint8_t MenuPanelsShown = 1;

namespace {

// The hold timer of a direction button: up, down, left, right in that order.
float& HoldTimer(int button) { return MenuHoldTime[static_cast<std::size_t>(button - MenuUp)]; }

bool Fires(int button) {
    float& held = HoldTimer(button);
    if (held > kMenuRepeatSeconds) {
        held = 0.0f;
        return true;
    }
    return IsMenuButtonPressed(button);
}

}  // namespace

bool IsMenuButtonPressed(int button) {
    if (button < 0 || button >= MenuButtonCount) return false;
    const auto i = static_cast<std::size_t>(button);
    return MenuButtonNow[i] && !MenuButtonPrev[i];
}

int MenuRepeat(int axis) {
    const int negative = axis == 1 ? MenuUp : MenuLeft;
    const int positive = axis == 1 ? MenuDown : MenuRight;
    // Both are asked, so each restarts its own timer when it fires.
    const bool back = Fires(negative);
    const bool forward = Fires(positive);
    return int(forward) - int(back);
}

float MenuAnalogAxis() {
    DebugMenuHost* host = GetMenuHost();
    if (!host) return 0.0f;
    const float v = host->AxisValue();
    const float d = std::fmax(host->DeadZone(), 0.0f);
    const float magnitude = std::fabs(v);
    // A dead zone of the whole travel (or a broken reading) leaves nothing to scale.
    if (!(d <= magnitude) || !(d < 1.0f)) return 0.0f;
    const float scaled = std::fmin((magnitude - d) / (1.0f - d), 1.0f);
    return v < 0.0f ? -scaled : scaled;
}

void SetMenuOpen(bool shown) { MenuPanelsShown = shown ? 1 : 0; }

void FeedMenuButtons(const std::array<bool, MenuButtonCount>& down, float seconds) {
    MenuButtonPrev = MenuButtonNow;
    for (int b = 0; b < MenuButtonCount; ++b) MenuButtonNow[static_cast<std::size_t>(b)] = down[static_cast<std::size_t>(b)];
    for (int b = MenuUp; b <= MenuRight; ++b) {
        HoldTimer(b) = MenuButtonNow[static_cast<std::size_t>(b)] ? HoldTimer(b) + seconds : 0.0f;
    }
}

}  // namespace zql::debug
