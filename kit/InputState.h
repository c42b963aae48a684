#pragma once
// What the backends feed and the kit's input calls read: the cursor, buttons, wheel and keys
// as events arrive, turned into one mouse block and one key buffer per refresh.

#include "KitInput.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kit {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct KeyEvent {
    int code = 0;  // DirectInput code, 1 to 255
    bool pressed = false;
};

class InputState {
public:
    static constexpr int kKeyBufferSize = 32;

    void MoveTo(int x, int y);
    // A double click is the second press of one, as the system counts them.
    void ButtonDown(MouseButton button, bool doubleClick);
    void ButtonUp(MouseButton button);
    void Wheel(int delta);
    // Codes outside 1 to 255 are ignored; events beyond 32 since the last refresh are lost.
    void Key(int code, bool pressed);
    // Releases every key and button without buffering events (focus loss).
    void ReleaseAll();

    // Builds the mouse block from everything since the previous refresh and replaces the
    // key buffer with the key events that arrived since then.
    void Refresh();

    const MouseData& Mouse() const { return block_; }
    // Takes the next event of the frame's key buffer; false when it is used up.
    bool NextKey(KeyEvent& out);
    void ClearKeys();
    bool KeyDown(int code) const;

private:
    struct Button {
        bool down = false;
        bool pressedSince = false;
        bool doubleSince = false;
        bool clicked = false;  // click flag of the previous refresh
    };

    int x_ = 0;
    int y_ = 0;
    int refreshedX_ = 0;
    int refreshedY_ = 0;
    std::int32_t wheel_ = 0;
    std::array<Button, 3> buttons_{};
    std::vector<KeyEvent> pending_;
    std::vector<KeyEvent> frameKeys_;
    std::size_t nextKey_ = 0;
    std::array<bool, 256> keys_{};
    MouseData block_{};
};

}  // namespace kit
