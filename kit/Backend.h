#pragma once
// The seam between the kit's calls and a platform: a window with SDL, or none at all.

#include "InputState.h"
#include "KitInput.h"

#include <cstdint>
#include <string>

namespace kit {

struct FrameBuffer;

struct WindowSettings {
    std::string caption;  // Shift-JIS
    int width = 640;
    int height = 480;
    bool windowed = true;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual bool IsHeadless() const = 0;

    // The window, made by the application frame before the game's main hook runs. On
    // failure `error` says why.
    virtual bool OpenWindow(const WindowSettings& settings, std::string& error) = 0;
    virtual void CloseWindow() = 0;
    // The device and input (Kit::Start, Kit::End).
    virtual bool StartDevice(bool withInput) = 0;
    virtual void StopDevice() = 0;

    // Monotonic nanoseconds.
    virtual std::int64_t Now() = 0;
    virtual void SleepUntil(std::int64_t deadline) = 0;

    // Delivers the events that arrived since the last pump into `input`. `frame` counts the
    // calls of Kit::SyncFrame from 0; it repeats while the window is inactive.
    virtual void Pump(std::int64_t frame, InputState& input) = 0;
    virtual bool WindowClosed() const = 0;
    virtual bool WindowActive() const = 0;

    virtual void Present(const FrameBuffer& frame) = 0;
    virtual void SetCaption(const std::string& sjis) = 0;
    // The kit has already moved its own cursor; this moves the system's pointer too.
    virtual void WarpPointer(int x, int y) = 0;
    virtual bool ReadJoystick(int index, JoystickData& out) = 0;
};

}  // namespace kit
