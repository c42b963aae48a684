#pragma once
// Boss Fennil (world 7) with her orbs (COnmyo) and charms (COfuda). Kind 146 is her variant.
//
// Standing, she sends out a rolling orb every 332 frames. A switch of her map starts her second
// phase: the orbs vanish, she rises to the top of the view and throws charms every 180 frames,
// more of them as her hit points fall. Each throw holds one reflectable charm; a click sends it
// back, and each reflected charm that meets her costs her one of her 9 hit points. A click on
// any other charm dispels it.

#include "source/stage/Enemy.h"

class CFennil : public CEnemyBASE {
public:
    // Her phase, kept in `blocked`.
    static constexpr int kStanding = 0;
    static constexpr int kPhaseChange = 1;
    static constexpr int kFlying = 2;
    static constexpr int kHurt = 3;

    static constexpr int kOrbAt = 330;       // the orb timer's value when an orb goes out
    static constexpr int kOrbCycle = 332;
    static constexpr int kThrowFrames = 180;
    static constexpr int kHurtFrames = 60;
    static constexpr int kRisen = 501;       // the rise timer once she is at the top of the view

    CFennil() : CEnemyBASE(70, 80) {}
    // Kind 146 stays, any other becomes 140.
    void Init(int unused, double x, double y);

    void Update() override;
    // The throw: every 180 frames while she flies.
    void Move() override;
    // A reflected charm met her and she still has hit points: 60 hurt frames.
    void OnHit() override;
    // Beaten: she sinks to the bottom of the map.
    void Defeated() override;
    void Draw() override;

private:
    void SendOrb();
    void RiseOrThrow();
    void Throw();
};

// Fennil's rolling orb: it walks like an ordinary enemy and kills Nelet on contact.
class COnmyo : public CEnemyBASE {
public:
    static constexpr int kLifeFrames = 3000;

    COnmyo() : CEnemyBASE(80, 78) {}
    void Init(int unused, double x, double y);

    void Update() override;
    void Draw() override;

protected:
    void TouchNelet() override;
};

// Fennil's charm. `active` 1 is a plain charm, 2 a reflectable one; `type` 1 marks a charm a
// click sent back, `animCounter` counts its life.
class COfuda : public CEnemyBASE {
public:
    static constexpr int kPlain = 1;
    static constexpr int kReflectable = 2;
    static constexpr int kLifeFrames = 580;

    COfuda() : CEnemyBASE(40, 40) {}
    void Init(int unused, double x, double y);

    void Update() override;
    void Draw() override;

    // Sends the charm out from (atX, atY) at (speedX, speedY), plain or reflectable.
    void Launch(bool reflectable, float atX, float atY, float speedX, float speedY);

private:
    // A reflected charm meeting a Fennil who still has hit points; true when it hit one.
    bool HitFennil();
    // A fresh click on the charm while Nelet takes orders.
    bool Clicked() const;
};
