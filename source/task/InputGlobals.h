#pragma once
// This frame's and the previous frame's input, as the frame task keeps it, and the two
// helpers that reach the window.

#include "kit/KitInput.h"

#include <cstdint>

// This frame's mouse block (read in the frame's first phase) and the previous frame's.
extern MouseData MouseNow;
extern MouseData MousePrev;
// The DirectInput code of this frame's first buffered key event when it is a press, 0 when
// it is a release, unchanged when the frame has none; and its value a frame ago.
extern std::int32_t KeyNow;
extern std::int32_t KeyPrev;

// A click counts once: in the frame its button goes down from free.
inline bool FreshLeftClick() { return MouseNow.click_l && MousePrev.st_l == MOUSE_FREE; }
inline bool FreshRightClick() { return MouseNow.click_r && MousePrev.st_r == MOUSE_FREE; }
// A key command fires when KeyNow equals its code and differs from KeyPrev.
inline bool FreshKey(std::int32_t code) { return KeyNow == code && KeyNow != KeyPrev; }

// Moves the cursor to a client position, each coordinate truncated toward zero; the next
// frame's mouse block shows it.
void WarpMouse(float x, float y);

// Sets the window's caption (Shift-JIS).
void SetWindowCaption(const char* text);
