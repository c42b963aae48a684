#pragma once
// The base of every map object: blocks, the goal, doors, keys, stars, switches, springs,
// elevators, needles, rivers, lava, the bridge and its axe, doll blocks and boss-map blocks.
//
// A constructor gives state 0, position (0, 0) and the class's chip size; Init (called once by
// the map loader) sets the real values. The virtual operations keep their defaults below
// unless a class gives them behaviour of its own.

#include "source/stage/Collision.h"
#include "source/stage/StageCanvas.h"

class CEnemyBASE;
struct CPlayer;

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
    // Holds every rectangle HitResult::ObjectReach gives for the object from now on, as its own
    // Update moves it; an object that does not move keeps the reach it has.
    virtual HitRect ReachFromNowOn();
    virtual void Draw() {}
    virtual void Init(int, double, double) {}

    // The object's own rectangle for overlap tests: (x, y, x + width, y + height).
    HitRect Rect() const;
    // The object's box on the screen: (x - CameraX, y - CameraY, width, height).
    StageRect ScreenBox() const;

    // A click that acts on this object in this frame: the left button went down while it was
    // free in the previous frame, the cursor lies in the screen box (all four edges included,
    // so a click on an edge shared by two objects reaches both) and Nelet takes orders.
    bool FreshObjectClick() const;

    // Queues the chip at (left, top) of a sheet, at the object's size, over its screen box.
    void DrawChip(StageSheet sheet, float left, float top) const;

    // Whether Nelet (by NeletClearBox) or an enemy would be caught inside this object if a
    // click made it solid.
    bool ClickWouldTrapSomeone() const;
    // The same for the enemies alone.
    bool ClickWouldTrapEnemy() const;

    // How Sorvin's stand box is inset: by his walk speed (switches) or by 3 (crumbling blocks).
    enum class SorvinInset { WalkSpeed, Three };
    // Whether Nelet or a living Sorvin stands on (or in) this object.
    bool StoodOn(SorvinInset inset) const;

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

// Nelet's box tested before a click makes a block solid, from her proposed position.
HitRect NeletClearBox(const CPlayer& p);
// An enemy's box tested before a click makes a block solid, from its proposed position.
HitRect EnemyClearBox(const CEnemyBASE& enemy);
// Whether an enemy counts for the click refusal: active, and neither a knife nor a mist.
bool EnemyRefusesClicks(const CEnemyBASE& enemy);
// Nelet's box for standing on a block: 2 pixels below her feet so standing counts.
HitRect NeletStandBox(const CPlayer& p);
// Sorvin's stand box from his proposed position, inset by `inset` at each side.
HitRect SorvinStandBox(const CEnemyBASE& sorvin, float inset);
