// Which map objects and enemies are drawn in a frame: those whose box meets the 640 x 480 view,
// plus the few that draw themselves wherever they are.

#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"

namespace {

namespace K = ObjectKind;

// Bosses draw wherever they stand (their drawings reach into the view from outside); the
// variants BrisqaSecondVariant and TeskelVariant are not among them.
constexpr int kAlwaysDrawnBosses[] = {K::Kovvi, K::KovviVariant, K::Istrel, K::IstrelVariant, K::Yarrik,
                                      K::YarrikVariant, K::Brisqa, K::BrisqaVariant, K::Teskel, K::Gorvy,
                                      K::GorvyVariant, K::GorvyFinal, K::Fennil, K::FennilVariant};

bool InView(float x, float y, int width, int height) {
    return View.CameraX < x + static_cast<float>(width) && x < View.CameraX + 640.0f &&
           View.CameraY < y + static_cast<float>(height) && y < View.CameraY + 480.0f;
}

bool AlwaysDrawn(int kind) {
    for (int boss : kAlwaysDrawnBosses)
        if (boss == kind) return true;
    return false;
}

}  // namespace

void GameWorld::DrawMapObjects() {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        CBase_Object& object = *objects[i];
        if (object.state < 0) continue;
        if (object.kind == K::Axe || object.kind == K::Bridge ||
            InView(object.x, object.y, object.width, object.height))
            object.Draw();
    }
}

void GameWorld::DrawEnemies() {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        CEnemyBASE& enemy = *enemies[i];
        const bool inView = InView(enemy.x, enemy.y, enemy.width, enemy.height);
        if (enemy.active > 0) {
            if (AlwaysDrawn(enemy.kind) || inView) enemy.Draw();
        } else if (enemy.kind == K::PoisonMist && inView) {
            enemy.Draw();
        }
    }
}
