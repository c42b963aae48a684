/*
 * Gives each stage test a fresh folder, a recording scene and an empty world, and resets the same
 * globals afterwards. PlayTest adds writing and loading a map with a new stepper. Free functions
 * search the world lists for bodies by kind, type or exact position.
 */
#include "tests/stage/support/StageFixture.h"

#include "source/stage/Map.h"
#include "source/stage/View.h"

namespace stagetest {

std::vector<RecordingServices::Call> RecordingServices::Calls(const std::string& what) const {
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.what == what) found.push_back(call);
    return found;
}

void StageTest::SetUp() {
    folder_.Enter("sornel_stage");
    StageServices::Attach(&scene);
    // The world lists, Nelet and the map are globals, so they are emptied both before and after
    // each test.
    GameWorld::ClearBodies();
    GameWorld::player.reset();
    CurrentStage::map.reset();
    View = StageView{};
}

void StageTest::TearDown() {
    StageServices::Attach(nullptr);
    GameWorld::ClearBodies();
    GameWorld::player.reset();
    CurrentStage::map.reset();
    folder_.Leave();
}

void StageTest::LoadStage(const std::string& path) {
    GameWorld::ClearBodies();
    CurrentStage::map = std::make_unique<CMap01_1>();
    CurrentStage::map->Load(path);
}

int StageTest::CallCount(const std::string& what, int id) const {
    int n = 0;
    // Matches on the call's first value, where the sound calls store the id converted to a float.
    for (const auto& call : scene.Calls(what)) n += call.a == float(id) ? 1 : 0;
    return n;
}

void PlayTest::Play(const MapBuilder& map, const std::string& path) {
    scene.calls.clear();
    // The calls are cleared before loading, so the sounds and flags the loader triggers are still
    // counted.
    LoadStage(map.Write(path));
    stepper = StageStepper();
}

std::vector<CBase_Object*> ObjectsOfKind(int kind) {
    std::vector<CBase_Object*> found;
    for (const auto& object : GameWorld::objects)
        if (object->kind == kind) found.push_back(object.get());
    return found;
}

std::vector<CEnemyBASE*> EnemiesOfKind(int kind) {
    std::vector<CEnemyBASE*> found;
    for (const auto& enemy : GameWorld::enemies)
        if (enemy->kind == kind) found.push_back(enemy.get());
    return found;
}

CBase_Object* ObjectAt(float x, float y) {
    // Uses exact float equality, so only a body standing precisely at the point matches. The first
    // match in list order wins, and nullptr means none.
    for (const auto& object : GameWorld::objects)
        if (object->x == x && object->y == y) return object.get();
    return nullptr;
}

CEnemyBASE* EnemyAt(float x, float y) {
    for (const auto& enemy : GameWorld::enemies)
        if (enemy->x == x && enemy->y == y) return enemy.get();
    return nullptr;
}

}  // namespace stagetest
