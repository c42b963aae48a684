#pragma once
// The walking enemy, the fairy, the mushroom and the poison mist.

#include "source/stage/Enemy.h"

// Kinds 20 to 23, walking right at 1 pixel a frame from construction; the loader sets its
// position, kind and contact class (there is no Init). Kinds 21 and 23 turn back at ledges and
// walk straight back from walls; kinds 20 and 22 fall off ledges and pause at walls. Touching
// Nelet from the side kills her. It spins as it goes, which never changes its box.
class CEnemy : public CEnemyBASE {
public:
    CEnemy();
    void Update() override;
    void Move() override;
    // The walk with the ledge turn for every kind; the spin restarts while the cursor is over it.
    void OnHit() override;
    void Draw() override;

protected:
    void TouchNelet() override;

private:
    // The walk; `ledgeTurn` turns it back where the ground ends.
    void Walk(bool ledgeTurn);
    // Whether a live map object lies under the pixel column it just left.
    bool GroundBehind();
};

// Kind 70. Type 1 flies left, 2 up, 3 down, any other right, at 1 pixel a frame; where a wall,
// the map edge or Nelet stops it, it hovers 60 frames and flies back.
class CYousei : public CEnemyBASE {
public:
    CYousei() : CEnemyBASE(40, 38) {}
    void Init(int flightType, double x, double y);
    void Update() override;
    void Draw() override;
};

// Kind 39. Types 0 and 3 stand, 1 and 4 walk left, 2 and 5 walk right; types 0 to 2 make Nelet
// small, 3 to 5 big again (the loader gives the contact class).
class CKinokoObj : public CEnemyBASE {
public:
    CKinokoObj() : CEnemyBASE(40, 38) {}
    void Init(int mushroomType, double x, double y);
    void Update() override;
    void Draw() override;

protected:
    void TouchNelet() override;
};

// Kind 90 follows the poison switch; kind 91 (argument 1) is always on. Harmless to Nelet, it
// catches the doll (the cursor).
class CPoisonMist : public CEnemyBASE {
public:
    CPoisonMist() : CEnemyBASE(40, 40) {}
    void Init(int alwaysOn, double x, double y);
    void Update() override;
    void Draw() override;
};
