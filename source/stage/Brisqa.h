#pragma once
// Boss Brisqa (world 4), who never moves by itself: Nelet pushes it. Kinds 112 and 114 are its
// variants.
//
// Each push starts a 20-frame hop of 40 pixels (10 up, 10 down) in her walking direction; a hop
// that meets a wall or the map edge goes on straight up and down. Between hops it falls when
// nothing holds it. Kinds 110 and 112 are beaten by falling out of the map; kind 114 dies
// without ending the stage, there or in lava, and sinks away.

#include "source/stage/Enemy.h"

class CBrisqa : public CEnemyBASE {
public:
    static constexpr int kHopFrames = 20;
    static constexpr int kHopStraight = 5;  // the direction of a hop that met a wall

    CBrisqa() : CEnemyBASE(65, 78) {}
    // Kinds 112 and 114 stay, any other becomes 110.
    void Init(int unused, double x, double y);

    void Update() override;
    void Defeated() override;
    void Draw() override;

private:
    // Gravity between hops; false when landing on the axe ended the frame.
    bool Fall();
    // One frame of the hop that a push started.
    void Hop();
    // Lava or the bottom of the map ends a kind-114 Brisqa; the others never meet lava. Lava
    // of several cells ends it once: the callers skip a Brisqa already out of play.
    void DieSilently();
    // Out of play: no hit points, no hop, nothing under it.
    void LeavePlay();
};
