#pragma once
// The mouse as stage code reads it: this frame's block and the previous frame's, copied in by
// the in-stage scene after it has placed the cursor (so a held doll shows here too). Button
// states are 0 up, 1 released since the previous frame, 2 pressed since then, 3 held.

#include <cstdint>

struct StageMouse {
    std::int32_t x = 0;  // cursor in client pixels
    std::int32_t y = 0;
    bool click_l = false;  // the button is down (or was pressed and released since)
    bool click_r = false;
    bool dclick_l = false;
    std::int32_t st_l = 0;
    std::int32_t st_r = 0;
};

struct StageInput {
    StageMouse now;
    StageMouse prev;

    // A fresh left click: the button down now while it was up in the previous block.
    bool FreshLeftClick() const { return now.click_l && prev.st_l == 0; }
};

extern StageInput Input;
