#pragma once
// Nelet, the character the player steers. One per running stage, owned by GameWorld::player.
// Key counts and switch flags are indexed by colour. A new CPlayer holds the reset values.

#include <array>
#include <cstdint>

struct CPlayer {
    static constexpr int kKeyColours = 3;
    static constexpr int kSwitchColours = 4;

    int facing = 0;  // 0 right, 1 left: the sprite row
    int animCounter = 0;
    int width = 40;
    int height = 78;  // 38 while small
    // Sprite columns: entries 0 to 5 the walking cycle, 8 to 13 the falling cycle.
    std::array<int, 16> frameTable{0, 1, 2, 0, 1, 2, 0, 1, 0, 1, 0, 2, 0, 1, 0, 0};
    float vx = 1.5f;
    float vy = 0.0f;
    float walkSpeed = 1.5f;
    float fallSpeed = 2.0f;
    int direction = 6;  // 6 walking right, 4 walking left
    int blocked = 0;
    int landed = 0;
    int moveState = 0;  // 0 walking, 2 falling, 3 pausing at a ledge, 4 spring pending
    std::uint8_t turnBack = 0;
    int counter = 1;
    std::array<int, kKeyColours> keys{};
    std::array<std::uint8_t, kSwitchColours> switchFlags{};
    std::uint8_t poison = 1;  // poison mists of kind 90 are on
    int starsGot = 0;
    int starTotal = 0;
    int dead = 0;
    int small = 0;
    int frameCount = 0;
    int timeLeft = 300;
    int timeLimit = 300;
    std::uint8_t hasLimit = 0;
    int elapsed = 0;
    int background = 0;
    int music = 0;
    int par = 10;
    float x = 0.0f;
    float y = 0.0f;
    float nextX = 0.0f;
    float nextY = 0.0f;
    std::uint8_t goal = 0;
    std::uint8_t bossKO = 0;
    std::uint8_t walking = 1;
    std::uint8_t moved = 1;
    std::uint8_t spring = 0;
    std::uint8_t control = 1;
    int dollCaught = 0;
    int clickAnim = 0;

    // Every field to its value at the start of a try.
    void Reset();

    // The switch flag of a colour; a colour outside 0 to 3 has no flag and reads as clear.
    bool SwitchFlag(int colour) const;
    // Sets the flag of a colour 0 to 3; any other colour sets nothing.
    void SetSwitchFlag(int colour, bool on);
    // The key count of a colour 0 to 2, or null for a colour that has no keys.
    int* KeyCount(int colour);

    // One frame of play: clicks, the spring launch, the clock, walking, contacts, walls,
    // ledges and the camera.
    void Update();
    // Queues her picture; it also advances the walk step and makes a small Nelet tall again
    // during the goal animation.
    void Draw();

    // Turns her round on a click (sound 3).
    void TurnAround();
    // Ends the try by time, a fall or a deadly contact (sound 2).
    void Die();
    // A boss is beaten: her knock-out begins from the ground move state, not landed, its
    // frame count at `startCounter`.
    void BeginBossKnockOut(int startCounter = 0);
    // The horizontal speed of her walking direction.
    float WalkVelocity() const { return direction == 6 ? walkSpeed : -walkSpeed; }
    // Small again or tall again, moving her so that her feet stay where they were.
    void SetSmall(bool becomeSmall);
};

// The walk step of her drawing (0 to 5), shared by every drawing of Nelet.
extern int PlayerWalkStep;
