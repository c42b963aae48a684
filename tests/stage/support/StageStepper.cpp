/*
 * Each Step feeds one scripted mouse frame into the global Input and derives the button's edge
 * state from the previous frame. It then draws Nelet and updates the bodies unless her try has
 * ended.
 */
#include "tests/stage/support/StageStepper.h"

#include "source/stage/GameWorld.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"

namespace stagetest {

namespace {

// Button states: up, just released, just pressed, held.
constexpr int kFree = 0, kPull = 1, kPush = 2, kHold = 3;

bool TryEnded(const CPlayer& p) { return p.dead > 0 || p.dollCaught != 0 || p.goal || p.bossKO; }

}  // namespace

MouseFrame OnNelet(bool left) {
    const CPlayer& p = *GameWorld::player;
    // Screen position is world minus camera, offset 20 across and 20 or 40 down depending on
    // small. Nelet at (100, 200) with the camera at (0, 0), not small, gives (120, 240).
    return {int(p.x - View.CameraX) + 20, int(p.y - View.CameraY) + (p.small ? 20 : 40), left};
}

StageStepper::StageStepper() {
    Input = StageInput{};
    PlayerWalkStep = 0;
}

void StageStepper::Step(const MouseFrame& mouse) {
    Input.prev = Input.now;
    Input.now = StageMouse{};
    Input.now.x = mouse.x;
    Input.now.y = mouse.y;
    Input.now.click_l = mouse.left;
    // Down after up gives kPush, down after down kHold, up after down kPull, and up after up
    // kFree.
    Input.now.st_l = mouse.left ? (leftDown_ ? kHold : kPush) : (leftDown_ ? kPull : kFree);
    leftDown_ = mouse.left;

    CPlayer& p = *GameWorld::player;
    p.Draw();
    if (!TryEnded(p)) {
        p.Update();
        // The size is read again on each pass, so bodies added during updates are also updated
        // this frame.
        for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) GameWorld::enemies[i]->Update();
        for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) GameWorld::objects[i]->Update();
    }
    ++frames;
}

void StageStepper::Run(int count, const MouseFrame& mouse) {
    for (int i = 0; i < count; ++i) Step(mouse);
}

int StageStepper::RunUntil(const std::function<bool()>& done, int limit) {
    int run = 0;
    while (run < limit) {
        Step();
        ++run;
        // done is tested after each frame, so any limit above 0 runs at least one frame; a limit
        // of 0 returns 0.
        if (done()) break;
    }
    return run;
}

}  // namespace stagetest
