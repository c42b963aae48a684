#pragma once
// The kit without a window, for tests, benchmarks and --headless: input comes from a
// script, time is a virtual clock that only frames move (nothing sleeps), and what would be
// shown is counted, captured or handed to an observer.

#include "InputScript.h"
#include "render/FrameBuffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kit::headless {

struct Settings {
    InputScript script;
    // When set, every presented frame is written there as frame-NNNNNN.png (counted from 1)
    // and every caption is appended to captions.txt (UTF-8, "FRAME caption"). Any of these
    // files (or frames.txt, the quad lists) that cannot be written ends the run (the window
    // counts as closed) and marks it failed, with the file named on standard error.
    std::string captureDir;
    // With a capture folder: only every N-th frame (N, 2N, ...) is written as PNG, while
    // frames.txt gets one line per presented frame, "FRAME HASH" (HashPixels of FrameHash.h
    // in 16 hex digits), so that long replays stay cheap and still comparable frame by frame.
    // Its lines are written out with each PNG and when the device stops or the window closes.
    int captureEvery = 1;
    // With a capture folder: beside each PNG, frame-NNNNNN.txt lists the quads rendered since
    // the frame before (sheet, destination, source, angle, colour), so a person writing an
    // input script can read where things are drawn.
    bool captureQuads = false;
    // Off: nothing is shaded (see SetPixelsDrawn); presented frames stay blank, and a capture
    // keeps only the captions and the quad lists.
    bool drawPixels = true;
    // Sees every presented frame.
    std::function<void(const FrameBuffer&)> onPresent;
};

// Makes the headless backend the kit's platform.
void Install(Settings settings);

std::int64_t PresentedFrames();
// True once a frame could not be captured; the window then counts as closed.
bool CaptureFailed();
// Every caption the window had, the application name first (Shift-JIS as set).
const std::vector<std::string>& Captions();
// Every pointer warp, in client pixels.
const std::vector<std::pair<int, int>>& Warps();

}  // namespace kit::headless
