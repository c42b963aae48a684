/*
 * Finds, measures and closes other programs' windows through one Xlib connection opened on
 * construction, and moves the pointer by running xdotool. WaitForWindow polls a depth-first search
 * of the window tree from the root for a viewable window whose name matches exactly, and the id it
 * returns feeds Size, Origin and Close. When the display could not be opened, every method gives
 * false or 0, or does nothing. ExpectPassesUnderXvfb reruns this test binary inside a fresh
 * virtual X server, so that a single test can use these calls without a real display.
 */
#include "XWindows.h"

#include "Process.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <thread>

namespace e2e {

namespace {

// Windows of the other program come and go while we look; a vanished one is just skipped.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// IsViewable means the window and all its ancestors are mapped, so a named but unmapped window
// does not count; a failed attribute query also counts as not viewable.
bool Viewable(Display* display, Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable;
}

// Searches depth first, testing each child before descending into it, and stops at the first hit.
// XQueryTree lists children bottom to top in stacking order, so among equal matches the lowest
// wins. Descending below every child, named or not, reaches windows that sit inside unnamed parent
// windows. A failed query gives 0.
Window Find(Display* display, Window parent, const std::string& name) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (name == title && Viewable(display, children[i])) found = children[i];
            XFree(title);
        }
        if (!found) found = Find(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

// The handler is process-wide; returning 0 keeps Xlib's default handler, which exits the program,
// from firing when a window vanishes between XQueryTree and a later query on it.
XWindows::XWindows() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreErrors); }

XWindows::~XWindows() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

// Searches once before looking at the clock, so even a zero timeout gets one search; a 1000 ms
// timeout gives about twenty searches, 50 ms apart.
std::uint64_t XWindows::WaitForWindow(const std::string& name, std::chrono::milliseconds timeout) {
    Display* display = static_cast<Display*>(display_);
    if (!display) return 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const Window w = Find(display, DefaultRootWindow(display), name)) return w;
        if (std::chrono::steady_clock::now() > deadline) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool XWindows::Size(std::uint64_t window, int& width, int& height) {
    XWindowAttributes attributes{};
    if (!display_ || !XGetWindowAttributes(static_cast<Display*>(display_), window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool XWindows::Origin(std::uint64_t window, int& x, int& y) {
    Display* display = static_cast<Display*>(display_);
    Window child = 0;
    return display && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

// A run that outlives 30 s gives an empty optional, which compares unequal to 0, just as any
// non-zero exit does.
bool XWindows::MovePointer(int x, int y) {
    // Through xdotool's fake device input: a plain warp is no device motion, and programs that
    // track the pointer by its raw motion would never see it move.
    Child tool = Start({"/usr/bin/env", "xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}, {});
    return Wait(tool, std::chrono::seconds(30)) == std::optional<int>(0);
}

void XWindows::Close(std::uint64_t window) {
    Display* display = static_cast<Display*>(display_);
    if (!display) return;
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, XSendEvent delivers to the client that created the window, which
    // is the one that handles WM_PROTOCOLS; XFlush sends the request now instead of leaving it
    // buffered.
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

void ExpectPassesUnderXvfb(const std::string& test, const std::map<std::string, std::optional<std::string>>& env,
                           std::chrono::seconds timeout) {
    // /proc/self/exe names the running binary, so the child is this same test program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::map<std::string, std::optional<std::string>> inside = env;
    inside["SORNEL_E2E_UNDER_XVFB"] = "1";
    Child inner =
        Start({"/usr/bin/env", "xvfb-run", "-a", "-s", "-noreset -screen 0 1024x768x24", self, "--gtest_filter=" + test},
              inside);
    const auto status = Wait(inner, timeout);
    const std::string out = ReadFile(inner.stdoutPath) + ReadFile(inner.stderrPath);
    ASSERT_TRUE(status.has_value()) << out;
    EXPECT_EQ(*status, 0) << out;
    // Exit status 0 alone would also pass when the filter matched no test, because gtest then
    // reports 0 tests; this line proves that exactly one test ran and passed.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

}  // namespace e2e
