/*
 * Runs the real GameInit and GameMain on the headless kit and records what happens in one shared
 * GameRun log. Frame syncs are logged by a frame hook, presented frames by their first pixel, and
 * broadcasts by an extra schedule module. Every scene task from SceneGameDmy to SceneSound is
 * cleared first, and then each scripted scene gets a ScriptedScene factory. ScriptedScene adds the
 * "start", "end" and scene markers that the present callback later decodes.
 */
#include "GameHarness.h"

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/KitHooks.h"
#include "kit/SystemMixer.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/MasterVolume.h"
#include "source/schedule/SceneLoop.h"
#include "source/schedule/sys/_sys_interface.h"
#include "zql/schedule/Process.h"
#include "zql/schedule/Schedule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gametest {

namespace {

// A scene that never ends would hang the run; no test needs this many updates.
constexpr int kUpdateLimit = 2000;

class ScriptedScene final : public zql::schedule::CFunction {
public:
    ScriptedScene(SceneScript script, GameRun& run) : script_(std::move(script)), run_(run) {}

    void OnStart() override { run_.log.push_back("start " + std::to_string(script_.scene)); }
    void OnEnd() override { run_.log.push_back("end " + std::to_string(script_.scene)); }

    // Only the scene phase counts as an update, and only when BeginScene succeeds. Scene 3 writes
    // 0xFF000003 into pixel 0, which the present callback logs as "present 3". Scene 0 would write
    // 0xFF000000 and log as "present black".
    void Update(std::uint32_t phaseBit) override {
        if (phaseBit != PhaseScene || !Kit3D::BeginScene()) return;
        kit::Frame().color[0] = 0xFF000000u | static_cast<std::uint32_t>(script_.scene);
        Kit3D::EndScene();
        ++updates_;
        // The scene names its successor and kills its process on the frames-th update. onUpdate
        // still runs after that, so it can overwrite NextScene.
        if (updates_ == script_.frames) {
            NextScene = script_.next;
            GetProcess()->Kill(1);
        }
        if (script_.onUpdate) script_.onUpdate(updates_ - 1);
        // The check runs after onUpdate, so a scene that never ends aborts on update 2001.
        if (updates_ > kUpdateLimit) {
            // The run cannot end any more: report and stop the test program.
            std::fprintf(stderr, "scene %d never ended\n", static_cast<int>(script_.scene));
            std::abort();
        }
    }

private:
    SceneScript script_;
    GameRun& run_;
    int updates_ = 0;
};

}  // namespace

GameRun RunGame(const std::string& inputScript, const std::vector<SceneScript>& scenes) {
    GameRun run;
    kit::ResetCore();
    kit::headless::Settings settings;
    std::string error;
    EXPECT_TRUE(kit::ParseInputScript(inputScript, settings.script, error)) << error;
    settings.onPresent = [&run](const kit::FrameBuffer& frame) {
        const std::uint32_t marker = frame.color[0];
        run.log.push_back(marker == 0xFF000000u ? "present black" : "present " + std::to_string(marker & 0xFF));
    };
    kit::headless::Install(std::move(settings));
    // The mutable counter numbers the syncs from 0, which matches "frame N" in the log.
    kit::AddFrameHook([&run, frame = 0](double) mutable { run.log.push_back("frame " + std::to_string(frame++)); });
    SetSystemMixer(std::make_unique<NoMixer>());
    for (std::int32_t scene = SceneGameDmy; scene <= SceneSound; ++scene) SetSceneTask(scene, {});
    for (const SceneScript& s : scenes) {
        // Each factory captures its SceneScript by value, so every new ScriptedScene starts with
        // its own count of zero updates.
        SetSceneTask(s.scene, [s, &run] { return std::make_unique<ScriptedScene>(s, run); });
    }
    // A module of its own sees every broadcast, ahead of the game's modules.
    new zql::schedule::CSchedule("test", zql::schedule::GetDaemon(), [&run](std::int32_t message) {
        run.log.push_back("msg " + std::to_string(message));
        return 0;
    });
    EXPECT_TRUE(GameInit());
    GameMain();
    return run;
}

}  // namespace gametest
