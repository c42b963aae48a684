#pragma once
// The base of every map object: blocks, the goal, doors, keys, stars, switches, springs,
// elevators, needles, rivers, lava, the bridge and its axe, doll blocks and boss-map blocks.
//
// A constructor gives state 0, position (0, 0) and the class's chip size; Init (called once by
// the map loader) sets the real values. The virtual operations keep their defaults below
// unless a class gives them behaviour of its own.

class CBase_Object {
public:
    CBase_Object(const CBase_Object&) = delete;
    CBase_Object& operator=(const CBase_Object&) = delete;
    virtual ~CBase_Object() = default;

    virtual int GetVariant() { return 0; }
    virtual int IsPressed() { return 0; }
    virtual void Signal(int) {}
    virtual void Touch(int) {}
    virtual void Update() {}
    virtual void Draw() {}
    virtual void Init(int, double, double) {}

    int kind = 0;   // ObjectKind
    int state = 0;  // 0 absent or off, 1 present or on, 2 a class's third state
    float x = 0.0f;
    float y = 0.0f;
    int width;
    int height;
    int holdOff = 0;   // frames a click or timed block only counts down
    int solidity = 0;  // 2 a block for enemies and standing checks, 1 a collected item, 0 passable

protected:
    CBase_Object(int chipWidth, int chipHeight) : width(chipWidth), height(chipHeight) {}

    // The part of Init that every class shares.
    void Place(double cellX, double cellY, int objectKind, int startState, int objectSolidity) {
        x = static_cast<float>(cellX);
        y = static_cast<float>(cellY);
        kind = objectKind;
        state = startState;
        solidity = objectSolidity;
    }
};
