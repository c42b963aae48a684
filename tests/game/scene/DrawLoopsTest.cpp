// Which map objects and enemies the draw loops hand to their draw operations.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/stage/GameWorld.h"
#include "source/stage/View.h"

namespace {

std::vector<int> drawn;  // the tags of the bodies drawn, in order

class TaggedObject final : public CBase_Object {
public:
    TaggedObject(int tag, int objectKind, float atX, float atY, int objectState = 1) : CBase_Object(40, 40), tag_(tag) {
        kind = objectKind;
        x = atX;
        y = atY;
        state = objectState;
    }
    void Draw() override { drawn.push_back(tag_); }

private:
    int tag_;
};

class TaggedEnemy final : public CEnemyBASE {
public:
    TaggedEnemy(int tag, int enemyKind, float atX, float atY, int isActive) : CEnemyBASE(40, 40), tag_(tag) {
        kind = enemyKind;
        x = atX;
        y = atY;
        nextX = atX;
        nextY = atY;
        active = isActive;
    }
    void Draw() override { drawn.push_back(tag_); }

private:
    int tag_;
};

class DrawLoops : public ::testing::Test {
protected:
    void SetUp() override {
        View = StageView{};
        View.CameraX = 400.0f;
        View.CameraY = 200.0f;
        drawn.clear();
    }
    void TearDown() override { GameWorld::ClearBodies(); }

    static void Object(int tag, int kind, float x, float y, int state = 1) {
        GameWorld::Add(std::make_unique<TaggedObject>(tag, kind, x, y, state));
    }
    static void Enemy(int tag, int kind, float x, float y, int active = 1) {
        GameWorld::Add(std::make_unique<TaggedEnemy>(tag, kind, x, y, active));
    }
};

// The view is 640 x 480 from (400, 200); a 40 x 40 box must overlap it strictly.
TEST_F(DrawLoops, MapObjectsAtTheViewEdges) {
    Object(1, 2, 1040.0f, 300.0f);  // left edge at camera x + 640: out
    Object(2, 2, 360.0f, 300.0f);   // right edge at camera x: out
    Object(3, 2, 1039.0f, 300.0f);  // one pixel in
    Object(4, 2, 361.0f, 300.0f);
    Object(5, 2, 500.0f, 680.0f);   // top at camera y + 480: out
    Object(6, 2, 500.0f, 160.0f);   // bottom at camera y: out
    Object(7, 2, 500.0f, 679.0f);
    Object(8, 2, 500.0f, 300.0f, 0);   // off objects still draw
    Object(9, 2, 500.0f, 300.0f, -1);  // absent ones do not
    GameWorld::DrawMapObjects();
    EXPECT_EQ(drawn, (std::vector<int>{3, 4, 7, 8}));
}

TEST_F(DrawLoops, AxeAndBridgeDrawWherever) {
    Object(1, 172, -5000.0f, -5000.0f);
    Object(2, 173, 9000.0f, 9000.0f, 0);
    Object(3, 171, 9000.0f, 9000.0f);
    GameWorld::DrawMapObjects();
    EXPECT_EQ(drawn, (std::vector<int>{1, 2}));
}

TEST_F(DrawLoops, EnemiesByActivityKindAndView) {
    Enemy(1, 50, 9000.0f, 9000.0f);      // world boss: anywhere
    Enemy(2, 146, -900.0f, 0.0f);        // Fennil's variant: anywhere
    Enemy(3, 114, 9000.0f, 9000.0f);     // Brisqa's second variant: only in view
    Enemy(4, 124, 500.0f, 300.0f);       // Teskel's variant in view
    Enemy(5, 20, 500.0f, 300.0f, 0);     // a defeated walker disappears
    Enemy(6, 90, 500.0f, 300.0f, 0);     // a poison mist switched off stays in view
    Enemy(7, 90, 9000.0f, 300.0f, 0);    // but not out of view
    Enemy(8, 20, 500.0f, 300.0f, 2);
    Enemy(9, 50, 500.0f, 300.0f, 0);     // an inactive boss is not drawn
    GameWorld::DrawEnemies();
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 4, 6, 8}));
}

// The tested position is the enemy's own, not the one it proposes to move to.
TEST_F(DrawLoops, EnemyTestedAtItsPosition) {
    Enemy(1, 20, 500.0f, 300.0f);
    GameWorld::enemies.back()->nextX = 9000.0f;
    Enemy(2, 20, 9000.0f, 300.0f);
    GameWorld::enemies.back()->nextX = 500.0f;
    GameWorld::DrawEnemies();
    EXPECT_EQ(drawn, (std::vector<int>{1}));
}

}  // namespace
