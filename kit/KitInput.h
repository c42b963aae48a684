#pragma once
// The kit's input: the mouse block of the frame, the frame's buffered key events, the key
// states and joystick 0. The kit refreshes all of them once per Kit::SyncFrame.

#include <cstddef>
#include <cstdint>

enum MouseButtonState : std::int32_t {
    MOUSE_FREE = 0,  // up, was up
    MOUSE_PULL = 1,  // up, was down
    MOUSE_PUSH = 2,  // down, was up
    MOUSE_HOLD = 3,  // down, was down
};

// One frame's mouse block (40 bytes; story scripts see this layout as `mousedata`). "Was"
// and "since" refer to the previous refresh.
struct MouseData {
    std::int32_t x;   // cursor position in client pixels
    std::int32_t y;
    std::int32_t w;   // running total of wheel deltas, 120 per notch
    std::int32_t mx;  // cursor movement since the previous refresh
    std::int32_t my;
    bool click_l;     // the button is down (or was pressed and released since)
    bool click_r;
    bool click_w;
    bool dclick_l;    // a double click arrived since the previous refresh
    bool dclick_r;
    bool dclick_w;
    std::uint8_t unused[2];
    std::int32_t st_l;  // MouseButtonState
    std::int32_t st_r;
    std::int32_t st_w;
};
static_assert(sizeof(MouseData) == 40, "the mouse block is 40 bytes");
static_assert(offsetof(MouseData, w) == 8 && offsetof(MouseData, mx) == 12 && offsetof(MouseData, click_l) == 20 &&
                  offsetof(MouseData, click_w) == 22 && offsetof(MouseData, dclick_l) == 23 &&
                  offsetof(MouseData, dclick_w) == 25 && offsetof(MouseData, st_l) == 28 &&
                  offsetof(MouseData, st_w) == 36,
              "scripts read the mouse block by these offsets");

// Joystick 0's state (136 bytes): axes from -32768 to 32767, X first and Y second, then
// bytes per button (non-zero while pressed) from byte 120 on.
struct JoystickData {
    std::int32_t x;
    std::int32_t y;
    std::int32_t otherAxes[28];
    std::uint8_t buttons[16];
};
static_assert(sizeof(JoystickData) == 136, "the joystick block is 136 bytes");

class KitInput {
public:
    // Copies this frame's mouse block.
    static void GetMouseData(MouseData* out);
    // Takes the frame's next buffered key event (at most 32 a frame): writes its DirectInput
    // code for a press, 0 for a release, and returns whether it wrote a non-zero code.
    // Returns false and writes nothing when the frame's buffer is used up.
    static bool GetKeyBuffer(std::int32_t* out);
    // Drops the rest of the frame's key events.
    static void ClearKeyBuffer();
    // True while the key with this DirectInput code is down.
    static bool GetKeyState(int code);
    // Copies joystick `index`'s state; false when there is no such joystick.
    static bool GetJoystickData(int index, JoystickData* out);
    // Moves the cursor to a client position; the next refresh of the mouse block reports it.
    static void SetMousePosition(int x, int y);
};
