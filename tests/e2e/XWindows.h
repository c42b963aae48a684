#pragma once
// Looking at and closing other programs' windows on the X display, as a window manager would,
// and moving the pointer as a user would.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace e2e {

class XWindows {
public:
    XWindows();  // the display of $DISPLAY
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // A window with this exact name, waiting up to `timeout` for it to appear; 0 if none.
    std::uint64_t WaitForWindow(const std::string& name, std::chrono::milliseconds timeout);
    bool Size(std::uint64_t window, int& width, int& height);
    // Where the window's client area starts on the screen.
    bool Origin(std::uint64_t window, int& x, int& y);
    // Moves the pointer to a screen position as the user would (xdotool); false on failure.
    bool MovePointer(int x, int y);
    // Asks the window's program to close it (WM_DELETE_WINDOW).
    void Close(std::uint64_t window);

private:
    void* display_ = nullptr;
};

// Runs this test program again inside xvfb-run, with only `test` (the one that does the work
// there, seeing SORNEL_E2E_UNDER_XVFB) and the environment changed by `env`, and expects it to
// pass within `timeout`.
void ExpectPassesUnderXvfb(const std::string& test, const std::map<std::string, std::optional<std::string>>& env,
                           std::chrono::seconds timeout);

}  // namespace e2e
