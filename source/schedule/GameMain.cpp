/*
 * Holds the game's two start-up hooks: GameInit sets the caption, screen, frame rate and random
 * seed, registers the seven data packs and opens the mixer before the window exists; GameMain sets
 * up the 2D view, clears input, hooks story scenes and runs the scene loop.
 */
#include "source/schedule/GameMain.h"
#include "source/schedule/LaunchOptions.h"

#include "kit/Kit.h"
#include "source/adv/TaskAdv.h"
#include "formats/PackSlots.h"
#include "source/schedule/MasterVolume.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "source/task/SaveFiles.h"
#include "source/task/StoryStart.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

bool GameInit() {
    char name[52];
    // A caption longer than the buffer is cut to its 51 characters.
    std::snprintf(name, sizeof name, "%s -Title-", kGameTitle);
    Kit::SetApplicationName(name);
    Kit::SetScreenInfo(640, 480, 1);
    Kit::SetFrameRate(60);
    // A --seed value fixes the sequence; otherwise the clock seeds it.
    std::srand(LaunchSeed ? *LaunchSeed : static_cast<unsigned>(std::time(nullptr)));
    Kit::SetUseOption(3);

    RegisterPack(0, "data", "data.bin");
    RegisterPack(1, "data\\map", "map.bin");
    RegisterPack(2, "data\\font", "font.bin");
    RegisterPack(3, "data\\texture2", "texture2.bin");
    RegisterPack(4, "data\\sound", "sound.bin");
    RegisterPack(5, "data\\script", "script.bin");
    RegisterPack(6, "data\\texture", "texture.bin");

    // Only the lookup of the control lasts; a missing mixer changes nothing.
    std::int32_t volume = 0;
    OpenMixer();
    GetMasterVolume(&volume);
    return true;
}

void GameMain() {
    if (Kit::Start()) {
        Kit3D::Set2DView(1, 320.0f, 240.0f, 100.0f);
        Kit3D::SetFilterEnable(false);
        Kit3D::SetAlphaTestEnable(true);
        Kit3D::SetBlendingType(1);
        MouseNow = MouseData{};
        MousePrev = MouseData{};
        // The game's scenes start story scenes through the story-scene task.
        SetStoryStarter({StartAdv, IsAdvFinished});
        RemoveStaleSaveTemporaries();
        SceneLoop();
    }
    // Runs even when Start fails, so the kit and the mixer are shut down either way.
    Kit::End();
    CloseMixer();
}
