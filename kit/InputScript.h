#pragma once
// Scripted input for the headless kit: what a player would do, frame by frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct ScriptEvent {
    enum class Kind {
        Move,        // a = x, b = y
        Press,       // a = button (0 left, 1 right, 2 middle)
        Release,     // a = button
        DoubleClick, // a = button
        Wheel,       // a = delta
        KeyDown,     // a = DirectInput code
        KeyUp,       // a = DirectInput code
        Joystick,    // a = x, b = y, c = button bits
        NoJoystick,
        Close,
        Blur,        // a = number of 50 ms waits
    };
    std::int64_t frame = 0;
    Kind kind = Kind::Close;
    int a = 0;
    int b = 0;
    int c = 0;
};

// A wait for a window caption, ending the part of the script before it; the commands after it
// count their frames from the first frame after the caption was set.
struct CaptionWait {
    std::int64_t frame = 0;  // when the wait begins, counted like the commands before it
    std::string caption;     // UTF-8; any caption holding it ends the wait
    int clickEvery = 0;      // while waiting, a left click every that many frames; 0: none
    std::vector<ScriptEvent> events;  // the part after the wait, ordered like `events`
};

struct InputScript {
    // Ordered by frame; the events of one frame in the order they were written.
    std::vector<ScriptEvent> events;
    // In the order written; each begins once the part before it has acted.
    std::vector<CaptionWait> waits;
};

// Parses the text of an input script. On a bad line returns false and sets `error` to
// "line N: what is wrong".
bool ParseInputScript(std::string_view text, InputScript& script, std::string& error);

}  // namespace kit
