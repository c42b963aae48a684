#pragma once
// Boss Teskel (world 5), who runs through its blocks until it meets the creature Moshu.
// Kind 124 is its variant.
//
// On the ground it runs 120 frames at 4 pixels a frame and stands 180, over and over (the run
// timer lives in `type` and holds at 0 in the air). It breaks the Skiv blocks it runs into,
// turns at once at anything else, falls from ledges at 1 pixel a frame and rides elevators. The
// collision test beats it when it reaches the creature; then it rises off the top of the map.

#include "source/stage/Enemy.h"

class CTeskel : public CEnemyBASE {
public:
    static constexpr int kRunFrames = 120;
    static constexpr int kCycleFrames = 300;  // running and standing

    CTeskel() : CEnemyBASE(40, 78) {}
    // A non-zero first argument starts it running left. Kind 124 stays, any other becomes 120.
    void Init(int facingLeft, double x, double y);

    void Update() override;
    void Defeated() override;
    void Draw() override;

private:
    // Runs or stands by the run timer on the ground; neither in the air.
    void RunOrStand();
    // Ground, walls and Skiv blocks from every live map object.
    void Collide();
    // The turn at a wall or the map edge, the ledge hover and the fall, then the move.
    void Finish();
};
