// The windowed backend's reading of system events, fed through SDL's own queue (no window
// needed).

#include "kit/InputState.h"
#include "kit/KeyCodes.h"
#include "kit/KitCore.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Only SDL's event subsystem is started, so events pushed onto SDL's own queue reach the backend's
// Pump without any window or video driver.
class SdlEvents : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        backend = kit::MakeSdlBackend();
    }
    void TearDown() override {
        // The backend is dropped before SDL_Quit so its teardown runs while SDL is still
        // initialised.
        backend.reset();
        SDL_Quit();
    }

    // The button state follows from the type: only SDL_MOUSEBUTTONDOWN gives SDL_PRESSED, so any
    // other type is sent as released. clicks is the system's own click count. A failed push trips
    // ASSERT_EQ, which records a fatal failure and returns only from this helper.
    static void Button(Uint32 type, Uint8 button, Uint8 clicks, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // One call is one frame: Pump takes the current frame number and then increments it, and
    // Refresh runs after the pump. The reference points into input and changes on the next call,
    // which is why callers copy it.
    const MouseData& Frame() {
        backend->Pump(frame++, input);
        input.Refresh();
        return input.Mouse();
    }

    std::unique_ptr<kit::Backend> backend;
    kit::InputState input;
    std::int64_t frame = 0;
};

TEST_F(SdlEvents, APressReleasedInTheSameFrameStillReadsAsAPress) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 30, 40);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 30, 40);
    MouseData m = Frame();
    EXPECT_TRUE(m.click_l);
    EXPECT_EQ(m.st_l, MOUSE_PUSH);
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    // No new events this frame, so the click is gone and the button reads as released.
    m = Frame();
    EXPECT_FALSE(m.click_l);
    EXPECT_EQ(m.st_l, MOUSE_PULL);
}

TEST_F(SdlEvents, EverySecondClickTheSystemCountsIsADoubleClick) {
    // Member pointers pick the fields of the button under test, so one loop checks the left, right
    // and middle buttons.
    const struct {
        Uint8 button;
        Uint8 clicks;
        bool MouseData::*dclick;
        bool MouseData::*click;
    } cases[] = {
        {SDL_BUTTON_LEFT, 1, &MouseData::dclick_l, &MouseData::click_l},
        {SDL_BUTTON_LEFT, 2, &MouseData::dclick_l, &MouseData::click_l},
        {SDL_BUTTON_LEFT, 3, &MouseData::dclick_l, &MouseData::click_l},
        {SDL_BUTTON_LEFT, 4, &MouseData::dclick_l, &MouseData::click_l},
        {SDL_BUTTON_RIGHT, 2, &MouseData::dclick_r, &MouseData::click_r},
        {SDL_BUTTON_MIDDLE, 2, &MouseData::dclick_w, &MouseData::click_w},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " clicked " + std::to_string(c.clicks));
        Button(SDL_MOUSEBUTTONDOWN, c.button, c.clicks);
        Button(SDL_MOUSEBUTTONUP, c.button, c.clicks);
        const MouseData m = Frame();
        EXPECT_TRUE(m.*c.click);
        // The parity of the system's count decides it: clicks 1 and 3 give no double-click, while
        // 2 and 4 give one (4 % 2 == 0).
        EXPECT_EQ(m.*c.dclick, c.clicks % 2 == 0);
        // This empty frame also clears the case's state before the next case pushes its events.
        EXPECT_FALSE(Frame().*c.dclick) << "only in the frame it arrived";
    }
}

TEST_F(SdlEvents, WheelNotchesAdd120EachAndFlippedWheelsCountTheOtherWay) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // Two notches in the normal direction: 2 × 120 = 240.
    EXPECT_EQ(Frame().w, 240);
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The expected 120 equals the earlier 240 less one flipped notch of 120.
    EXPECT_EQ(Frame().w, 120);
}

TEST_F(SdlEvents, KeysBufferPressesAndReleasesButNotRepeats) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_Z);
    // repeat = 1 marks an auto-repeat, and the expected queue below has no entry for it.
    Key(SDL_KEYDOWN, SDL_SCANCODE_Z, 1);
    Key(SDL_KEYUP, SDL_SCANCODE_Z);
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Frame();
    kit::KeyEvent k;
    const std::pair<int, bool> expected[] = {{DIK_Z, true}, {DIK_Z, false}, {DIK_ESCAPE, true}};
    for (const auto& [code, pressed] : expected) {
        ASSERT_TRUE(input.NextKey(k));
        EXPECT_EQ(k.code, code);
        EXPECT_EQ(k.pressed, pressed);
    }
    // After the three buffered events the queue is empty. KeyDown gives the state after all of
    // them: Escape still held, Z released.
    EXPECT_FALSE(input.NextKey(k));
    EXPECT_TRUE(input.KeyDown(DIK_ESCAPE));
    EXPECT_FALSE(input.KeyDown(DIK_Z));
}

TEST_F(SdlEvents, TheWindowIsActiveUntilItLosesFocusAndClosesOnRequest) {
    // The window counts as active from the start, before any focus event is pumped.
    EXPECT_TRUE(backend->WindowActive());
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(backend->WindowActive());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(backend->WindowActive());
    EXPECT_FALSE(backend->WindowClosed());
    Window(SDL_WINDOWEVENT_CLOSE);
    Frame();
    EXPECT_TRUE(backend->WindowClosed());
}

}  // namespace
