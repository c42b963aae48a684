#pragma once
// Runs a stage frame by frame the way the in-stage scene plays it, with a scripted mouse: the
// mouse blocks move on, Nelet is drawn (her drawing comes before her update), and while no end
// flag is set, Nelet, every enemy and every map object are updated in list order.

#include <functional>

namespace stagetest {

// The mouse of one frame: the cursor in client pixels and whether the left button is down.
struct MouseFrame {
    int x = 0;
    int y = 0;
    bool left = false;
};

// The cursor on the middle of Nelet's screen box this frame, with the button down or up.
MouseFrame OnNelet(bool left);
// The cursor at the top-left corner of the window, button up.
inline MouseFrame Idle() { return {}; }

class StageStepper {
public:
    // Starts with both mouse blocks up at (0, 0) and the walk step at 0.
    StageStepper();

    void Step(const MouseFrame& mouse = Idle());
    // `frames` frames with the same mouse.
    void Run(int frames, const MouseFrame& mouse = Idle());
    // Steps until `done` holds after a frame or `limit` frames have run; returns the frames run.
    int RunUntil(const std::function<bool()>& done, int limit);

    int frames = 0;  // frames stepped so far

private:
    bool leftDown_ = false;
};

}  // namespace stagetest
