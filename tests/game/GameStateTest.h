#pragma once
// The base of a suite whose tests run the game's main hook or change what it starts from: the
// scene loop's globals, the scene tasks, the debug menu's input state and the current folder
// are put back as the test found them, so that no test leaves a trace on those run after it in
// the same process.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>

#include "source/schedule/SceneLoop.h"
#include "source/schedule/sys/_sys_interface.h"
#include "zql/debug/MenuInput.h"

namespace gametest {

class GameStateTest : public ::testing::Test {
protected:
    GameStateTest() {
        for (std::int32_t scene = 0; scene <= SceneSound; ++scene) tasks_[std::size_t(scene)] = GetSceneTask(scene);
    }
    ~GameStateTest() override {
        std::filesystem::current_path(folder_);
        FirstScene = first_;
        NextScene = next_;
        DebugMenuRegistered = debugMenu_;
        ReturnToDebugMenu = returnToMenu_;
        for (std::int32_t scene = 0; scene <= SceneSound; ++scene) SetSceneTask(scene, tasks_[std::size_t(scene)]);
        zql::debug::MenuButtonNow = menuNow_;
        zql::debug::MenuButtonPrev = menuPrev_;
        zql::debug::MenuHoldTime = menuHold_;
        zql::debug::MenuPanelsShown = menuShown_;
    }

private:
    std::filesystem::path folder_ = std::filesystem::current_path();
    std::int32_t first_ = FirstScene;
    std::int32_t next_ = NextScene;
    bool debugMenu_ = DebugMenuRegistered;
    std::uint8_t returnToMenu_ = ReturnToDebugMenu;
    std::array<SceneTaskFactory, SceneSound + 1> tasks_;
    decltype(zql::debug::MenuButtonNow) menuNow_ = zql::debug::MenuButtonNow;
    decltype(zql::debug::MenuButtonPrev) menuPrev_ = zql::debug::MenuButtonPrev;
    decltype(zql::debug::MenuHoldTime) menuHold_ = zql::debug::MenuHoldTime;
    std::uint8_t menuShown_ = zql::debug::MenuPanelsShown;
};

}  // namespace gametest
