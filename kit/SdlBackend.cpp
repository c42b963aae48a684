// The windowed platform on SDL2: one window, a streaming texture that receives the frame
// buffer, events turned into the kit's input, and sleeping on the monotonic clock.

#include "Backend.h"
#include "KitCore.h"
#include "SdlKeyMap.h"
#include "render/FrameBuffer.h"
#include "formats/TextConv.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>
#include <ctime>
#include <memory>

namespace kit {

namespace {

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        StopDevice();
        CloseWindow();
    }

    bool IsHeadless() const override { return false; }

    bool OpenWindow(const WindowSettings& settings, std::string& error) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        // Without a display SDL falls back to drivers that show nothing; a player would get
        // a game nobody can see or close. Those run only when asked for by name.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
            error = "no display to show the window on (--headless runs without one)";
            CloseWindow();
            return false;
        }
        // Hidden until the device is ready: making the renderer may build the window anew.
        const Uint32 flags = SDL_WINDOW_HIDDEN | (settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        window_ = SDL_CreateWindow(SjisToUtf8(settings.caption).c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
        if (!window_) {
            error = SDL_GetError();
            CloseWindow();
            return false;
        }
        return true;
    }

    void CloseWindow() override {
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        // The window goes last, after the kit's subsystems: SDL ends with it, its helpers too.
        if (videoStarted_) SDL_Quit();
        videoStarted_ = false;
    }

    bool StartDevice(bool withInput) override {
        if (!window_) return false;
        // Frames are paced by the kit, never by the display's refresh.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (!CreateRenderer()) return false;
        SDL_ShowWindow(window_);
        if (withInput && SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
            joystickStarted_ = true;
            if (SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
        }
        return true;
    }

    void StopDevice() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        if (joystickStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        joystickStarted_ = false;
        DestroyRenderer();
    }

    std::int64_t Now() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * FramePacer::kSecond + ts.tv_nsec;
    }

    void SleepUntil(std::int64_t deadline) override {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(deadline / FramePacer::kSecond);
        ts.tv_nsec = static_cast<long>(deadline % FramePacer::kSecond);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }

    void Pump(std::int64_t /*frame*/, InputState& input) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e, input);
        FollowPointerOutside(input);
    }

    bool WindowClosed() const override { return closed_; }
    bool WindowActive() const override { return active_; }

    void Present(const FrameBuffer& frame) override {
        if (!texture_) return;
        SDL_UpdateTexture(texture_, nullptr, frame.color.data(), FrameBuffer::kWidth * 4);
        textureHoldsFrame_ = true;
        ShowTexture();
    }

    void SetCaption(const std::string& sjis) override {
        if (window_) SDL_SetWindowTitle(window_, SjisToUtf8(sjis).c_str());
    }

    void WarpPointer(int x, int y) override {
        // Motion reported before this moment no longer describes the cursor.
        warpTicks_ = SDL_GetTicks();
        if (window_ && SDL_GetKeyboardFocus() == window_) SDL_WarpMouseInWindow(window_, x, y);
    }

    bool ReadJoystick(int index, JoystickData& out) override {
        if (index != 0 || !joystick_) return false;
        out = JoystickData{};
        const int axes = SDL_JoystickNumAxes(joystick_);
        if (axes > 0) out.x = SDL_JoystickGetAxis(joystick_, 0);
        if (axes > 1) out.y = SDL_JoystickGetAxis(joystick_, 1);
        for (int i = 2; i < axes && i - 2 < 28; ++i) out.otherAxes[i - 2] = SDL_JoystickGetAxis(joystick_, i);
        const int buttons = SDL_JoystickNumButtons(joystick_);
        for (int i = 0; i < buttons && i < 16; ++i)
            out.buttons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
        return true;
    }

private:
    bool CreateRenderer() {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return false;
        SDL_RenderSetLogicalSize(renderer_, FrameBuffer::kWidth, FrameBuffer::kHeight);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     FrameBuffer::kWidth, FrameBuffer::kHeight);
        if (!texture_) {
            DestroyRenderer();
            return false;
        }
        return true;
    }

    // The texture holds the last presented frame; a new texture holds none until a present.
    void ShowTexture() {
        if (!texture_ || !textureHoldsFrame_) return;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void DestroyRenderer() {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        textureHoldsFrame_ = false;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }

    static bool Button(Uint8 sdlButton, MouseButton& out) {
        switch (sdlButton) {
            case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
            case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
            case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
            default: return false;
        }
    }

    bool Fresh(Uint32 timestamp) const { return warpTicks_ == 0 || SDL_TICKS_PASSED(timestamp, warpTicks_); }

    // The pointer's position relative to the client area's origin, wherever it is. On X11 the
    // server is asked directly (SDL's global position is refreshed only by raw device motion);
    // elsewhere it is the global position less the client area's. False when the pointer is
    // on another screen.
    bool PointerInClient(int& x, int& y) {
#if defined(SDL_VIDEO_DRIVER_X11)
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
            ::Window root = 0, child = 0;
            int rootX = 0, rootY = 0;
            unsigned buttons = 0;
            return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y,
                                 &buttons);
        }
#endif
        int globalX = 0, globalY = 0, originX = 0, originY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(window_, &originX, &originY);
        x = globalX - originX;
        y = globalY - originY;
        return true;
    }

    // Outside the window (no button held) the system sends no motion, and SDL's own position
    // stays clamped to the client area, so the pointer's real place is asked for each frame.
    // It is only taken when it changed, so a warp of the kit's cursor that the system pointer
    // could not follow still holds.
    void FollowPointerOutside(InputState& input) {
        if (!window_ || SDL_GetMouseFocus() == window_) {
            outsideKnown_ = false;
            return;
        }
        int x = 0, y = 0;
        if (!PointerInClient(x, y)) return;
        if (renderer_) {
            // A scaled (full-screen) frame maps window pixels to the frame's 640 x 480.
            float logicalX = 0, logicalY = 0;
            SDL_RenderWindowToLogical(renderer_, x, y, &logicalX, &logicalY);
            x = static_cast<int>(std::floor(logicalX));
            y = static_cast<int>(std::floor(logicalY));
        }
        if (outsideKnown_ && x == outsideX_ && y == outsideY_) return;
        outsideKnown_ = true;
        outsideX_ = x;
        outsideY_ = y;
        input.MoveTo(x, y);
    }

    void Handle(const SDL_Event& e, InputState& input) {
        MouseButton button;
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) active_ = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) active_ = true;
                // Uncovered pixels are the window's to paint again; an inactive game presents
                // nothing new, so the last frame is shown again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) ShowTexture();
                break;
            case SDL_MOUSEMOTION:
                if (Fresh(e.motion.timestamp)) input.MoveTo(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (Fresh(e.button.timestamp)) input.MoveTo(e.button.x, e.button.y);
                // The system counts clicks 1, 2, 3, ...: every second one is a double click.
                if (Button(e.button.button, button))
                    input.ButtonDown(button, e.button.clicks >= 2 && e.button.clicks % 2 == 0);
                break;
            case SDL_MOUSEBUTTONUP:
                if (Button(e.button.button, button)) input.ButtonUp(button);
                break;
            case SDL_MOUSEWHEEL: {
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                input.Wheel(notches * 120);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                if (const int code = DirectInputCode(e.key.keysym.scancode)) input.Key(code, e.type == SDL_KEYDOWN);
                break;
            case SDL_JOYDEVICEADDED:
                if (joystickStarted_ && !joystick_ && e.jdevice.which == 0) joystick_ = SDL_JoystickOpen(0);
                break;
            case SDL_JOYDEVICEREMOVED:
                if (joystick_ && e.jdevice.which == SDL_JoystickInstanceID(joystick_)) {
                    SDL_JoystickClose(joystick_);
                    joystick_ = nullptr;
                }
                break;
            case SDL_RENDER_DEVICE_RESET:
                // The device was lost: build it again; the next present fills the new texture.
                DestroyRenderer();
                CreateRenderer();
                break;
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool textureHoldsFrame_ = false;
    SDL_Joystick* joystick_ = nullptr;
    bool videoStarted_ = false;
    bool joystickStarted_ = false;
    bool closed_ = false;
    bool active_ = true;
    Uint32 warpTicks_ = 0;
    bool outsideKnown_ = false;
    int outsideX_ = 0;
    int outsideY_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace kit
