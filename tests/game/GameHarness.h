#pragma once
// Runs the game's main hook on the headless kit with small scene tasks, and logs what
// happens in order: frames, broadcasts, scene starts and ends, and presented frames.

#include "tests/game/NoMixer.h"
#include "zql/schedule/Function.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gametest {

// One scene task: on each update it draws its scene number into the frame's first pixel,
// after `frames` updates names `next` and ends, and then calls `onUpdate` (update index from
// 0), which may change what it named.
struct SceneScript {
    std::int32_t scene = 0;
    int frames = 1;
    std::int32_t next = 14;
    std::function<void(int update)> onUpdate;
};

struct GameRun {
    // "frame N" (the N-th sync, from 0), "msg C", "start S", "end S", "present S" (the
    // scene that drew the frame) or "present black".
    std::vector<std::string> log;
};

// Runs GameMain with the input script and the scenes; every other scene creates nothing.
GameRun RunGame(const std::string& inputScript, const std::vector<SceneScript>& scenes);

}  // namespace gametest
