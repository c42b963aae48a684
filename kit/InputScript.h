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

struct InputScript {
    // Ordered by frame; the events of one frame in the order they were written.
    std::vector<ScriptEvent> events;
};

// Parses the text of an input script. On a bad line returns false and sets `error` to
// "line N: what is wrong".
bool ParseInputScript(std::string_view text, InputScript& script, std::string& error);

}  // namespace kit
