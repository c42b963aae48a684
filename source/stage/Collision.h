#pragma once
// Every contact of a stage goes through HitResult: each test builds integer rectangles from
// the bodies' proposed positions, writes what it found into the one shared record and applies
// the consequences that belong to the contact at once (keys, doors, stars, the goal, deadly
// things, switches, springs, elevators). Callers read the record right after the call; the
// next test overwrites it.
//
// The tests that report through the record clear it first. The embedded and standing checks
// report nothing through it and leave it alone, so a catch by an elevator keeps its landed
// report across the embedded check it runs.

#include <cstdint>

class CBase_Object;
class CEnemyBASE;
class CNobiruBlock;

// Left, top, right, bottom in map pixels, all four edges part of the rectangle.
struct HitRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A map coordinate as the rectangles hold it: truncated toward zero, saturated at the int
// range (a coordinate that far out can meet nothing anyway).
int HitCoord(float value);

// The smallest upright rectangle holding both (either may be upside down).
HitRect Hull(const HitRect& a, const HitRect& b);

struct HitResult {
    static inline int side = 0;    // body contact: 6, 4 or 5 by Nelet's speed; 4 for enemies; 1 charm
    static inline int landed = 0;  // 2 when the body stands on the other one
    static inline int edge = 0;    // side probes: 4 left, 6 right, 5 both
    static inline std::uint8_t behind = 0;

    // Clears the three ints and the byte.
    static void Clear();

    static bool RectOverlap(const HitRect& a, const HitRect& b);

    static void TouchPlayerObject(CBase_Object& object);
    static void HitPlayerEnemy(CEnemyBASE& enemy);
    static void HitEnemyPlayer(CEnemyBASE& enemy);
    static void HitCharmBoss(CEnemyBASE& charm, CEnemyBASE& boss);
    static void CheckPlayerEmbedded();
    static bool PlayerStandsOnSolid();
    static void CatchPlayerByElevator(CBase_Object& elevator);
    static void CheckEnemyEmbedded(CEnemyBASE& enemy);
    static bool EnemyStandsOnSolid(CEnemyBASE& enemy);
    static void NobiruBlockMovePlayer(CNobiruBlock& block);
    static void CatchEnemyByElevator(CEnemyBASE& enemy, CBase_Object& elevator);
    static void NobiruBlockMoveEnemies(CNobiruBlock& block);
    static void CollideEnemyObject(CEnemyBASE& enemy, CBase_Object& object);

    // Every rectangle CollideEnemyObject builds from the enemy lies inside the first, and every
    // rectangle it takes from the object inside the second: where these two do not meet, the
    // test only clears the record. Both are upright.
    static HitRect EnemyObjectReach(const CEnemyBASE& enemy);
    static HitRect ObjectReach(CBase_Object& object);
    // The enemy's box that an extending block's push tests.
    static HitRect EnemyPushBox(const CEnemyBASE& enemy);
};
