#pragma once
// Input for tests that run the game's frames one at a time: what is given before a frame
// arrives in that frame's mouse block and key buffer, and a click or key press is let go
// after the frame, so it lasts one frame as a quick player's does. A click is fresh only
// when the button was up through a whole frame before: leave two frames between clicks.

#include "kit/KitCore.h"

namespace testsupport {

class FrameInput {
public:
    void MoveTo(int x, int y) { kit::Core().input.MoveTo(x, y); }
    void Press(kit::MouseButton button) { kit::Core().input.ButtonDown(button, false); }
    void Release(kit::MouseButton button) { kit::Core().input.ButtonUp(button); }

    // Moves there and presses the left button until the next frame is over.
    void Click(int x, int y) {
        MoveTo(x, y);
        PressForAFrame(kit::MouseButton::Left);
    }
    void PressForAFrame(kit::MouseButton button) {
        Press(button);
        (button == kit::MouseButton::Left ? releaseLeft_ : releaseRight_) = true;
    }
    // A key down until the next frame is over (DirectInput code).
    void Key(int code) {
        kit::Core().input.Key(code, true);
        releaseKey_ = code;
    }

    // Lets go of what was pressed for a frame; called after each frame.
    void FrameDone() {
        if (releaseLeft_) Release(kit::MouseButton::Left);
        if (releaseRight_) Release(kit::MouseButton::Right);
        if (releaseKey_) kit::Core().input.Key(releaseKey_, false);
        releaseLeft_ = releaseRight_ = false;
        releaseKey_ = 0;
    }

private:
    bool releaseLeft_ = false;
    bool releaseRight_ = false;
    int releaseKey_ = 0;
};

}  // namespace testsupport
