#pragma once
// The debug menu's eight buttons, their key repeat and the analog axis. The program feeds
// the buttons once a frame (FeedMenuButtons); the menu reads them during the root's update.

#include <array>
#include <cstdint>

namespace zql::debug {

enum MenuButton : int {
    MenuDecide = 0,
    MenuCancel = 1,
    MenuUp = 2,
    MenuDown = 3,
    MenuLeft = 4,
    MenuRight = 5,
    MenuFast = 6,     // held while editing: steps by the fast step
    MenuToBound = 7,  // held while editing: jumps to the minimum or maximum
};
inline constexpr int MenuButtonCount = 8;

// This frame's buttons and the previous frame's; non-zero is down.
extern std::array<std::uint8_t, MenuButtonCount> MenuButtonNow;
extern std::array<std::uint8_t, MenuButtonCount> MenuButtonPrev;
// Seconds that up, down, left and right have been held; restarted when they fire a repeat.
extern std::array<float, 4> MenuHoldTime;
// 0 hides every panel while entered elements still get their updates.
extern std::uint8_t MenuPanelsShown;

// A held direction fires again once its hold time passes this.
inline constexpr float kMenuRepeatSeconds = 0.16666667f;

// Down now and not down in the previous frame.
bool IsMenuButtonPressed(int button);
// axis 1: up (-1) and down (+1); axis 0: left (-1) and right (+1). Each direction fires on a
// press, or when its hold time has passed the repeat time, which restarts it.
int MenuRepeat(int axis);
// The host's axis beyond its dead zone, scaled back to -1..1; 0 without a host.
float MenuAnalogAxis();
void SetMenuOpen(bool shown);

// One frame of input: this frame's buttons become the previous ones, `down` the current
// ones, and each held direction's hold time grows by `seconds` (a released one restarts).
void FeedMenuButtons(const std::array<bool, MenuButtonCount>& down, float seconds);

}  // namespace zql::debug
