// The windowed kit's mouse block while the pointer is outside its window, under a virtual X
// server: the test starts itself again inside xvfb-run, where UnderXvfb does the work.

#include "Process.h"
#include "XWindows.h"
#include "kit/Backend.h"
#include "kit/KitCore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string kCaption = "Sornel pointer test";

TEST(PointerOutsideWindow, ReadsTheRealPosition) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    // SDL's run-time libraries leave allocations that LeakSanitizer cannot attribute.
    e2e::ExpectPassesUnderXvfb("PointerOutsideWindow.UnderXvfb", {{"ASAN_OPTIONS", "detect_leaks=0"}}, 120s);
}

TEST(PointerOutsideWindow, UnderXvfb) {
    if (!std::getenv("SORNEL_E2E_UNDER_XVFB")) GTEST_SKIP() << "runs inside ReadsTheRealPosition";
    e2e::XWindows x;
    ASSERT_TRUE(x.Connected());
    std::unique_ptr<kit::Backend> backend = kit::MakeSdlBackend();
    std::string error;
    ASSERT_TRUE(backend->OpenWindow({kCaption, 640, 480, true}, error)) << error;
    ASSERT_TRUE(backend->StartDevice(true));
    const std::uint64_t window = x.WaitForWindow(kCaption, 30s);
    ASSERT_NE(window, 0u);

    kit::InputState input;
    std::int64_t frame = 0;
    // Frames until the mouse block reads (wantX, wantY), or 10 seconds.
    const auto reaches = [&](int wantX, int wantY) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            backend->Pump(frame++, input);
            input.Refresh();
            if (input.Mouse().x == wantX && input.Mouse().y == wantY) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
    };

    int originX = 0, originY = 0;
    ASSERT_TRUE(x.Origin(window, originX, originY));
    ASSERT_GT(originX, 100) << "the window is centred on a larger screen";
    const struct {
        int x, y;  // client pixels
    } places[] = {{100, 50}, {-40, -30}, {700, 200}, {320, 520}, {639, 479}, {-originX, -originY}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y);
        ASSERT_TRUE(x.MovePointer(originX + place.x, originY + place.y));
        EXPECT_TRUE(reaches(place.x, place.y)) << "read " << input.Mouse().x << ", " << input.Mouse().y;
    }
    backend->StopDevice();
    backend->CloseWindow();
}

}  // namespace
