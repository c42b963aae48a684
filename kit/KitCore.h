#pragma once
// The kit's one state behind its static calls: settings, the chosen backend, pacing, input
// and hooks. Only the kit's own sources and its tests include this.

#include "Backend.h"
#include "FramePacer.h"
#include "InputState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Waits 50 ms at a time while the window is inactive.
constexpr std::int64_t kInactiveWait = 50'000'000;

// The 2D view as last set: mode 1 is client pixels around the centre (centerX, centerY).
struct View2D {
    int mode = 1;
    float centerX = 320.0f;
    float centerY = 240.0f;
    float depthRange = 100.0f;
};

struct KitCore {
    std::string applicationName;
    int screenWidth = 640;
    int screenHeight = 480;
    bool windowed = true;
    unsigned useOption = 0;

    std::unique_ptr<Backend> backend;
    bool deviceRunning = false;
    bool startFailed = false;
    bool quit = false;
    // Quit once this many frames have been presented (0: no limit).
    std::int64_t frameLimit = 0;
    std::int64_t presentedFrames = 0;
    std::int64_t syncedFrames = 0;

    View2D view;
    FramePacer pacer{60};
    InputState input;

    std::vector<std::function<void(double)>> frameHooks;
    std::vector<std::function<void()>> shutdownHooks;
};

KitCore& Core();
// Puts the kit back in its state at program start (tests running several kits in one process).
void ResetCore();

std::unique_ptr<Backend> MakeSdlBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();

// Makes `backend` the kit's platform; the headless one is used when none was chosen.
void UseBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();

// Ends the program (SyncFrame returns false) once `frames` frames have been presented.
void SetFrameLimit(std::int64_t frames);
std::int64_t PresentedFrames();

}  // namespace kit
