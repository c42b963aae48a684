#pragma once
// The base of every moving thing that is not a map object: ordinary enemies, Sorvin, the
// bosses and their shots. A class overrides only some of the virtual operations; the others do
// nothing. Each class but CEnemy has a non-virtual Init (an int, then x and y) that the map
// loader calls.

#include <array>
#include <cstdint>

class CEnemyBASE {
public:
    CEnemyBASE(const CEnemyBASE&) = delete;
    CEnemyBASE& operator=(const CEnemyBASE&) = delete;
    virtual ~CEnemyBASE() = default;

    virtual void Update() {}
    virtual void Move() {}
    virtual void OnHit() {}
    virtual void Defeated() {}
    virtual void Draw() {}

    int facing = 0;
    int animCounter = 0;
    int kind = 0;    // ObjectKind
    int active = 0;  // 0 gone or idle, 1 active, 2 a second live state of some shots
    int timer = 0;
    int width;
    int height;
    std::array<int, 8> frameTable{};
    float vx = 0.0f;
    float vy = 0.0f;
    float walkSpeed = 0.0f;
    float vSpeed = 0.0f;
    int dying = 0;  // 1 defeated, 2 Sorvin met
    int type = 0;
    int contactClass = 0;
    int hp = 0;
    int direction = 0;  // keypad: 2 down, 4 left, 5 standing, 6 right, 8 up
    int blocked = 0;
    int landed = 0;
    int moveState = 0;  // 0 ground, 3 hover after leaving it, 2 falling, 4 spring pending
    std::uint8_t turnBack = 0;
    int side = 0;
    int prevSide = 0;
    std::uint8_t touched = 0;
    int counter = 0;
    float x = 0.0f;
    float y = 0.0f;
    float nextX = 0.0f;
    float nextY = 0.0f;
    std::uint8_t walking = 0;
    std::uint8_t moved = 0;
    std::uint8_t spring = 0;
    float srcX = 0.0f;
    float srcY = 0.0f;
    int frame = 0;

protected:
    CEnemyBASE(int boxWidth, int boxHeight) : width(boxWidth), height(boxHeight) {}

    // The ground walk most walkers share (Enemy.cpp): a walker turns at walls and the map
    // edges, hovers one frame where the ground ends, then falls at 1 pixel a frame until it
    // lands. The parts are open to walkers that change a step in the middle.
    void WalkStep();
    // Whether it may walk this frame, the pause countdown, and the proposed position.
    void BeginWalk();
    // Ground and walls from every live map object; the record is left clear.
    void CollideWithObjects();
    // The map edge ahead in its walking direction; the right edge counts `rightInset` pixels in.
    bool AtMapEdge(float rightInset = 0.0f) const;
    // The turn at a wall or edge, the ledge hover and the fall, then the move itself.
    void FinishWalk();
    // FinishWalk without the move: after a turn the walker pauses `turnPause` frames, and it
    // falls at `fallSpeed` pixels a frame.
    void SettleWalk(int turnPause, float fallSpeed);
    // What touching Nelet does to a walker of this class during the walk; nothing by default.
    virtual void TouchNelet() {}
    // A deadly body meeting Nelet from a side or from inside: it stops and her try is lost.
    void KillNeletOnContact();

    // The speed of walking in its direction: `walkSpeed` to the right, minus it to the left.
    float WalkVelocity() const { return direction == 6 ? walkSpeed : -walkSpeed; }
    // Swaps walking right and left, speed included.
    void TurnAround();

    // A boss that falls beaten (Gorvy, Yarrik): the clear sound over stopped music, it stops
    // still, the boss score is counted and Nelet begins the knock-out.
    void KnockOutBoss();

    // Position and proposed position.
    void Place(double atX, double atY) {
        x = nextX = static_cast<float>(atX);
        y = nextY = static_cast<float>(atY);
    }
};
