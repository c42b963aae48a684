#pragma once
// Hooks through which the kit's own subsystems (sounds) follow the frame and the shutdown
// without the frame knowing them.

#include <functional>

namespace kit {

// True when the kit runs without a window (tests, benchmarks, --headless).
bool IsHeadless();

// Called once per Kit::SyncFrame, in both backends, with the frame's nominal duration
// (1 / frame rate, in seconds), before the frame waits for its deadline.
void AddFrameHook(std::function<void(double seconds)> hook);

// Called by Kit::End, the last registered first. Each hook runs once: Kit::End forgets the
// hooks it has run, so a second Kit::End calls none of them.
void AddShutdownHook(std::function<void()> hook);

}  // namespace kit
