#pragma once
// The application frame: the process entry's work around the game's two hooks.

#include <string>

namespace kit {

using GameInitHook = bool (*)();
using GameMainHook = void (*)();
using OptionsCheckHook = bool (*)(std::string& error);

// What a program brings to the frame.
struct Application {
    GameInitHook init = nullptr;
    GameMainHook main = nullptr;
    // Checks the program's own options once the program folder is current (a path they name
    // is then found); false refuses the run as a bad option is refused, with `error` naming it.
    OptionsCheckHook checkOptions = nullptr;
    // The folder inside the program folder that holds the saves: whoever may write it may
    // hold the program folder's lock.
    const char* saveFolder = "";
    // The usage lines of the program's own options, shown after the frame's.
    const char* optionsUsage = "";
};

// Reads the options, makes the program folder the current directory, checks the program's
// options, refuses a second instance on that folder, calls `init`, opens the window, calls
// `main` and ends the kit. Returns the process's exit status: 2 for a refused option (named
// on standard error), 0 after --help (the usage on standard output).
//
// Options: --root DIR (another program folder), --headless (no window), --frames N (quit
// after N presented frames), --input FILE (headless input script), --capture DIR (headless:
// every presented frame as PNG, and the captions), --capture-every N (with --capture: only
// every N-th frame as PNG; every frame's pixel hash goes to frames.txt), --capture-quads (with
// --capture: each PNG frame's quads as text), --no-pixels (headless: shade nothing), --trace
// (print the trace sink, which also receives the file layer's messages), --help.
int RunApplication(int argc, char** argv, const Application& application);

}  // namespace kit
