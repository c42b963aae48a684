#pragma once
// A stage test runs in a fresh folder of its own (the program folder stand-in) with a recording
// scene attached, an empty world and the view at its start values.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/stage/Enemy.h"
#include "source/stage/GameWorld.h"
#include "source/stage/MapObject.h"
#include "source/stage/StageServices.h"
#include "tests/support/ScratchFolder.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageStepper.h"

namespace stagetest {

// Records every call a stage makes on its scene, in order.
class RecordingServices : public StageServices {
public:
    struct Call {
        std::string what;
        float a = 0.0f;
        float b = 0.0f;
        bool operator==(const Call&) const = default;
    };

    void PlaySe(int id) override { calls.push_back({"PlaySe", float(id)}); }
    void PauseSe(int id) override { calls.push_back({"PauseSe", float(id)}); }
    void StopSe(int id) override { calls.push_back({"StopSe", float(id)}); }
    void SetBossFlag(int kind) override {
        calls.push_back({"SetBossFlag", float(kind)});
        bossFlags.push_back(kind);
    }
    bool BossFlag(int kind) const override {
        return std::find(bossFlags.begin(), bossFlags.end(), kind) != bossFlags.end();
    }
    void ComputeBossScore() override { calls.push_back({"ComputeBossScore"}); }
    void WarpMouse(float x, float y) override { calls.push_back({"WarpMouse", x, y}); }

    std::vector<Call> Calls(const std::string& what) const;

    std::vector<Call> calls;
    std::vector<int> bossFlags;  // in the order reported
};

class StageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clears the lists and loads a map into a fresh CurrentStage::map, as the scene does.
    void LoadStage(const std::string& path);

    // Nelet, once a stage has loaded her.
    CPlayer& Nelet() { return *GameWorld::player; }
    // How often sound `id` has started since the scene's calls were last cleared.
    int SoundCount(int id) const { return CallCount("PlaySe", id); }
    // How often the scene was called with `what` for sound `id` since its calls were cleared.
    int CallCount(const std::string& what, int id) const;

    RecordingServices scene;

private:
    testsupport::ScratchFolder folder_;
};

// A whole stage run frame by frame by `stepper`.
class PlayTest : public StageTest {
protected:
    // Writes the map to `path` and loads it, with the scene's calls cleared first (so the
    // loader's own calls are kept) and a fresh stepper.
    void Play(const MapBuilder& map, const std::string& path = "data/mainmap/test.bin");

    StageStepper stepper;
};

// Finders over the world lists, in list order.
std::vector<CBase_Object*> ObjectsOfKind(int kind);
std::vector<CEnemyBASE*> EnemiesOfKind(int kind);
CBase_Object* ObjectAt(float x, float y);
CEnemyBASE* EnemyAt(float x, float y);

template <class T>
std::vector<T*> ObjectsOf() {
    std::vector<T*> found;
    for (const auto& object : GameWorld::objects)
        if (auto* t = dynamic_cast<T*>(object.get())) found.push_back(t);
    return found;
}

template <class T>
std::vector<T*> EnemiesOf() {
    std::vector<T*> found;
    for (const auto& enemy : GameWorld::enemies)
        if (auto* t = dynamic_cast<T*>(enemy.get())) found.push_back(t);
    return found;
}

// The one enemy of type T; the test fails when there is not exactly one.
template <class T>
T& OnlyEnemyOf() {
    const auto all = EnemiesOf<T>();
    EXPECT_EQ(all.size(), 1u);
    return *all.at(0);
}

}  // namespace stagetest
