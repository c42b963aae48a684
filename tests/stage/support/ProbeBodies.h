#pragma once
// A map object and an enemy of any kind, placed by hand, for tests of the hit tests and of
// Nelet's contacts that must not depend on the behaviour of the real classes. The object
// records what it is sent.

#include <vector>

#include "source/stage/Enemy.h"
#include "source/stage/MapObject.h"

namespace stagetest {

class ProbeObject : public CBase_Object {
public:
    // Present (state 1) and solid (solidity 2).
    ProbeObject(int objectKind, float atX, float atY, int w = 40, int h = 40, int variant = 0)
        : CBase_Object(w, h), variant_(variant) {
        kind = objectKind;
        x = atX;
        y = atY;
        state = 1;
        solidity = 2;
    }
    int GetVariant() override { return variant_; }
    int IsPressed() override { return pressed; }
    void Signal(int code) override { signals.push_back(code); }
    void Touch(int code) override { touches.push_back(code); }

    int pressed = 0;
    std::vector<int> signals;
    std::vector<int> touches;

private:
    int variant_;
};

class ProbeEnemy : public CEnemyBASE {
public:
    // Active, with the kind as its contact class, standing at its position.
    ProbeEnemy(int enemyKind, float atX, float atY, int w = 40, int h = 38) : CEnemyBASE(w, h) {
        kind = contactClass = enemyKind;
        x = nextX = atX;
        y = nextY = atY;
        active = 1;
        moved = 1;
    }
};

}  // namespace stagetest
