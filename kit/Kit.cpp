/*
 * The static Kit calls forward to one KitCore, which is made on first use, and to a backend that
 * is chosen when first needed. SyncFrame runs the frame hooks, sleeps until the pacer's deadline,
 * and pumps events for this frame's number into the input state. While the window is inactive it
 * keeps looping, then refreshes the input. The quit flag ends the run: it is set by Exit, by a
 * closed window, or by the presented-frame limit, and from then on SyncFrame returns false. End
 * runs the shutdown hooks newest first, then stops the device.
 */
#include "Kit.h"

#include "KitCore.h"
#include "KitHooks.h"
#include "KitInput.h"
#include "render/FrameBuffer.h"

#include <algorithm>
#include <cstdio>

namespace kit {

KitCore& Core() {
    static KitCore core;
    return core;
}

// Assigns a fresh KitCore, which destroys the old backend and drops every hook and input state.
void ResetCore() { Core() = KitCore{}; }

void UseBackend(std::unique_ptr<Backend> backend) { Core().backend = std::move(backend); }

Backend& CurrentBackend() {
    KitCore& core = Core();
    if (!core.backend) core.backend = MakeHeadlessBackend();
    return *core.backend;
}

// A negative count becomes 0, which means no limit.
void SetFrameLimit(std::int64_t frames) { Core().frameLimit = std::max<std::int64_t>(0, frames); }

std::int64_t PresentedFrames() { return Core().presentedFrames; }

bool IsHeadless() { return CurrentBackend().IsHeadless(); }

void AddFrameHook(std::function<void(double)> hook) { Core().frameHooks.push_back(std::move(hook)); }

void AddShutdownHook(std::function<void()> hook) { Core().shutdownHooks.push_back(std::move(hook)); }

}  // namespace kit

using kit::Core;

void Kit::SetApplicationName(const char* name) { Core().applicationName = name ? name : ""; }
const char* Kit::GetApplicationName() { return Core().applicationName.c_str(); }

void Kit::SetScreenInfo(int width, int height, int windowed) {
    Core().screenWidth = std::max(1, width);
    Core().screenHeight = std::max(1, height);
    Core().windowed = windowed != 0;
}
int Kit::ScreenWidth() { return Core().screenWidth; }
int Kit::ScreenHeight() { return Core().screenHeight; }
bool Kit::IsWindowed() { return Core().windowed; }

void Kit::SetFrameRate(int framesPerSecond) { Core().pacer.SetRate(framesPerSecond); }
int Kit::GetFrameRate() { return Core().pacer.Rate(); }

void Kit::SetUseOption(unsigned option) { Core().useOption = option; }
unsigned Kit::GetUseOption() { return Core().useOption; }

bool Kit::Start() {
    kit::KitCore& core = Core();
    // While the device runs, Start does nothing more. startFailed is only ever set here.
    if (core.deviceRunning) return true;
    core.deviceRunning = kit::CurrentBackend().StartDevice((core.useOption & 1) != 0);
    if (!core.deviceRunning) {
        core.startFailed = true;
        std::fprintf(stderr, "kit: the display device did not start\n");
    }
    return core.deviceRunning;
}

void Kit::End() {
    kit::KitCore& core = Core();
    // Hooks may register or end nothing further: take them out before running them.
    auto hooks = std::move(core.shutdownHooks);
    // The moved-from vector is emptied explicitly. A hook registered while these run lands in it
    // and is not run now.
    core.shutdownHooks.clear();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
    if (core.deviceRunning) kit::CurrentBackend().StopDevice();
    core.deviceRunning = false;
}

void Kit::Exit() { Core().quit = true; }

bool Kit::SyncFrame(int /*mode*/) {
    kit::KitCore& core = Core();
    if (core.quit) return false;
    kit::Backend& backend = kit::CurrentBackend();

    // At 60 frames per second the hooks get 1/60, about 0.0167 s.
    const double seconds = 1.0 / core.pacer.Rate();
    for (const auto& hook : core.frameHooks) hook(seconds);

    backend.SleepUntil(core.pacer.NextDeadline(backend.Now()));
    // The frame number is fixed before the loop, so every pump of an inactive stretch gets the
    // same number.
    const std::int64_t frame = core.syncedFrames++;
    for (;;) {
        backend.Pump(frame, core.input);
        if (backend.WindowClosed()) core.quit = true;
        if (core.quit) return false;
        if (backend.WindowActive()) break;
        // Keys and buttons go up while the window is inactive. The pacer is then given the time
        // after each wait.
        core.input.ReleaseAll();
        backend.SleepUntil(backend.Now() + kit::kInactiveWait);
        core.pacer.Resync(backend.Now());
    }
    // Refresh runs only once the window is active, so one block holds everything pumped while
    // inactive.
    core.input.Refresh();
    return true;
}

void Kit::SetCaption(const char* sjis) { kit::CurrentBackend().SetCaption(sjis ? sjis : ""); }

double Kit::GetTime() { return static_cast<double>(kit::CurrentBackend().Now()) / kit::FramePacer::kSecond; }
