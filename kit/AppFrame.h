#pragma once
// The application frame: the process entry's work around the game's two hooks.

namespace kit {

using GameInitHook = bool (*)();
using GameMainHook = void (*)();

// Reads the options, makes the program folder the current directory, calls `gameInit`,
// refuses a second instance, opens the window, calls `gameMain` and ends the kit. Returns
// the process's exit status.
//
// Options: --root DIR (another program folder), --headless (no window), --frames N (quit
// after N presented frames), --input FILE (headless input script), --capture DIR (headless:
// every presented frame as PNG, and the captions), --capture-every N (only every N-th frame
// as PNG; every frame's pixel hash goes to frames.txt), --trace (print the trace sink, which
// also receives the file layer's messages).
int RunApplication(int argc, char** argv, GameInitHook gameInit, GameMainHook gameMain);

}  // namespace kit
