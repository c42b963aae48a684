// The windowed backend with a real window on SDL's "dummy" video driver: no display, but a
// window surface that the software renderer draws into and the test can read back.

#include "kit/KitCore.h"
#include "kit/render/FrameBuffer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

class SdlWindow : public testing::Test {
protected:
    void SetUp() override {
        if (const char* driver = std::getenv("SDL_VIDEODRIVER")) savedDriver = driver;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        backend = kit::MakeSdlBackend();
        std::string error;
        ASSERT_TRUE(backend->OpenWindow(kit::WindowSettings{}, error)) << error;
        ASSERT_TRUE(backend->StartDevice(false));
        for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        renderer = SDL_GetRenderer(window);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        backend.reset();
        if (savedDriver)
            setenv("SDL_VIDEODRIVER", savedDriver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    // What the window shows in its middle, as ARGB.
    Uint32 Shown() {
        const SDL_Rect middle{kit::FrameBuffer::kWidth / 2, kit::FrameBuffer::kHeight / 2, 1, 1};
        Uint32 pixel = 0;
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
        return pixel;
    }
    // Another window's pixels left behind in ours, as a system without backing store leaves them.
    void Cover() {
        SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    void Pump(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(window);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        backend->Pump(frame++, input);
    }

    std::optional<std::string> savedDriver;
    std::unique_ptr<kit::Backend> backend;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    kit::InputState input;
    std::int64_t frame = 0;
};

TEST_F(SdlWindow, AnExposedWindowShowsTheLastFrameAgainWhileInactive) {
    kit::FrameBuffer last;
    last.Clear(0xFFC03020u);
    backend->Present(last);
    ASSERT_EQ(Shown(), 0xFFC03020u);

    Pump(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_FALSE(backend->WindowActive());
    Cover();
    ASSERT_EQ(Shown(), 0xFF00FF00u);
    Pump(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(Shown(), 0xFFC03020u) << "the last presented frame, not what covered it";
}

}  // namespace
