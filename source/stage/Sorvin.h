#pragma once
// Sorvin, the partner Nelet must reach. Type 0 stands facing right, 1 walks left, 2 walks right,
// 3 stands facing left. A walking Sorvin falls, rides elevators, is thrown up by springs and dies
// on upward needles; a standing one never moves. Meeting Nelet (a hit test) ends the stage, and
// from then on he only shows the meeting.

#include "source/stage/Enemy.h"

class CSorvinObj : public CEnemyBASE {
public:
    CSorvinObj() : CEnemyBASE(40, 78) {}
    void Init(int sorvinType, double x, double y);

    void Update() override;
    // One frame of the hop and fall after a needle; he is gone after 141 frames.
    void Defeated() override;
    void Draw() override;

private:
    void SpringLaunchStep();
    void Walk();
    // Whether any live map object near the view reports ground under him.
    bool GroundNearView();
    // The cell of his picture before the meeting, into srcX and srcY.
    void ChooseCell();
};
