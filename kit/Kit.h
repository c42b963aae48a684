#pragma once
// The game kit's application-level calls: settings made before the window exists, starting
// and ending the device, and the per-frame sync. Every call runs on the game's one thread.

#include <cstdint>

class Kit {
public:
    // Window caption, and the name the single-instance guard goes by (Shift-JIS).
    static void SetApplicationName(const char* name);
    static const char* GetApplicationName();
    // Client size of the window; windowed 0 asks for the whole screen.
    static void SetScreenInfo(int width, int height, int windowed);
    static int ScreenWidth();
    static int ScreenHeight();
    static bool IsWindowed();
    // Frames per second that SyncFrame keeps; values below 1 count as 1.
    static void SetFrameRate(int framesPerSecond);
    static int GetFrameRate();
    // Bit 1 starts input, bit 2 sound.
    static void SetUseOption(unsigned option);
    static unsigned GetUseOption();

    // Starts the device and the chosen subsystems; true when they run.
    static bool Start();
    // Stops the subsystems (shutdown hooks, last registered first) and the device. Safe to
    // call more than once.
    static void End();
    // Asks the frame to close the window and end: from now on SyncFrame returns false.
    static void Exit();

    // Pumps the window's events, waits for the frame's deadline and refreshes the mouse
    // block, the key buffer and the joystick. While the window is inactive it does not
    // return: it keeps pumping and waits 50 ms at a time. False once the program is to quit
    // (window closed, Exit, or the frame limit reached); it then returns at once.
    static bool SyncFrame(int mode);

    // Sets the window's caption (Shift-JIS).
    static void SetCaption(const char* sjis);

    // Monotonic time in seconds; the headless kit's virtual clock, which only frames move.
    static double GetTime();
};

// The 2D device: render states, the view, frame begin and end, clear and present. The frame
// buffer itself is kit::Frame().
class Kit3D {
public:
    static constexpr unsigned kClearTarget = 1;
    static constexpr unsigned kClearDepth = 2;

    // Projection of the 2D view: 1 = pixels, centre (cx, cy), depth range.
    static void Set2DView(int mode, float centerX, float centerY, float depthRange);
    static void SetFilterEnable(bool on);
    static void SetAlphaTestEnable(bool on);
    // 0 none, 1 source alpha / inverse source alpha, 2 additive.
    static void SetBlendingType(int type);
    static void SetZTestEnable(bool on);
    static void SetZWriteEnable(bool on);

    // kClearTarget fills the colour and puts the depth at its far end; kClearDepth resets
    // the depth alone.
    static void Clear(unsigned flags, std::uint32_t argb);
    // True while the device runs (between Kit::Start and Kit::End).
    static bool BeginScene();
    static void EndScene();
    // Shows the frame buffer.
    static void Present(int mode);
};
