#include "InputScript.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kit {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal integer with an optional sign, or 0x hexadecimal, within [lo, hi].
bool ParseNumber(std::string_view word, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty()) return false;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

bool ParseButton(std::string_view word, int& out) {
    if (word == "left") out = 0;
    else if (word == "right") out = 1;
    else if (word == "middle") out = 2;
    else return false;
    return true;
}

constexpr std::int64_t kCoordinate = 1'000'000;
constexpr std::int64_t kMaxBlurWaits = 1'000'000;
constexpr std::int64_t kMaxClickEvery = 1'000'000;

}  // namespace

// One command per line: "FRAME COMMAND ARGUMENTS". '#' starts a comment; blank lines are
// skipped. FRAME counts the calls of Kit::SyncFrame from 0; a command acts in that call,
// before the frame's mouse block and key buffer are built (so a press at frame 5 shows in
// the block the game reads in its sixth frame). Lines may come in any order; the commands
// of one frame act in the order written. Numbers are decimal or 0x hexadecimal.
//   move X Y           the cursor moves to client position (X, Y)
//   press B            button B goes down (B: left, right, middle)
//   release B          button B goes up
//   dclick B           button B goes down as the second press of a double click
//   wheel D            the wheel turns by D (120 per notch; positive away from the user)
//   keydown K          the key with DirectInput code K goes down (keyup K: goes up)
//   keyup K
//   joystick X Y [M]   joystick 0 is present with axes X, Y (-32768 to 32767) and the
//                      buttons of bit set M pressed (bit i is button i, 0 to 15)
//   nojoystick         joystick 0 is unplugged
//   close              the window is closed
//   blur N             the window loses focus for N waits of 50 ms, then gets it back
// Waits cut a script into parts, so that it can follow scenes whose lengths it does not know:
//   wait TEXT          from this frame on, wait for a window caption holding TEXT (the rest of
//                      the line, UTF-8, without a '#') to be set; the lines after it, up to
//                      the next wait, count their frames from the first frame after the one
//                      that set it. No command before it in its part may come later.
//   clickwait N TEXT   the same, pressing the left button where the cursor is every N frames
//                      (2 or more) while waiting and releasing it the frame after; a button
//                      still down when the caption comes goes up in the part's frame 0
bool ParseInputScript(std::string_view text, InputScript& script, std::string& error) {
    using Kind = ScriptEvent::Kind;
    std::vector<ScriptEvent> events;
    std::vector<ScriptEvent> firstPart;
    std::vector<CaptionWait> waits;
    // The part read so far goes before the first wait, or after the last one.
    auto closePart = [&] {
        std::stable_sort(events.begin(), events.end(),
                         [](const ScriptEvent& l, const ScriptEvent& r) { return l.frame < r.frame; });
        (waits.empty() ? firstPart : waits.back().events) = std::move(events);
        events.clear();
    };
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        auto number = [&](std::size_t index, std::int64_t lo, std::int64_t hi, int& out) {
            std::int64_t value = 0;
            if (index >= w.size() || !ParseNumber(w[index], lo, hi, value)) return false;
            out = static_cast<int>(value);
            return true;
        };

        ScriptEvent e;
        if (!ParseNumber(w[0], 0, std::numeric_limits<std::int64_t>::max(), e.frame))
            return fail("expected a frame number, got \"" + std::string(w[0]) + "\"");
        if (w.size() < 2) return fail("missing command");
        const std::string_view command = w[1];
        std::size_t arguments = 0;
        bool ok = true;
        if (command == "move") {
            e.kind = Kind::Move;
            arguments = 2;
            ok = number(2, -kCoordinate, kCoordinate, e.a) && number(3, -kCoordinate, kCoordinate, e.b);
        } else if (command == "press" || command == "release" || command == "dclick") {
            e.kind = command == "press" ? Kind::Press : command == "release" ? Kind::Release : Kind::DoubleClick;
            arguments = 1;
            ok = w.size() > 2 && ParseButton(w[2], e.a);
        } else if (command == "wheel") {
            e.kind = Kind::Wheel;
            arguments = 1;
            ok = number(2, -kCoordinate, kCoordinate, e.a);
        } else if (command == "keydown" || command == "keyup") {
            e.kind = command == "keydown" ? Kind::KeyDown : Kind::KeyUp;
            arguments = 1;
            ok = number(2, 1, 255, e.a);
        } else if (command == "joystick") {
            e.kind = Kind::Joystick;
            arguments = w.size() > 4 ? 3 : 2;
            ok = number(2, -32768, 32767, e.a) && number(3, -32768, 32767, e.b) &&
                 (arguments == 2 || number(4, 0, 0xFFFF, e.c));
        } else if (command == "nojoystick") {
            e.kind = Kind::NoJoystick;
        } else if (command == "close") {
            e.kind = Kind::Close;
        } else if (command == "wait" || command == "clickwait") {
            CaptionWait wait;
            wait.frame = e.frame;
            const bool clicking = command == "clickwait";
            if (clicking && !number(2, 2, kMaxClickEvery, wait.clickEvery))
                return fail("bad arguments for \"clickwait\"");
            const std::size_t first = clicking ? 3 : 2;
            if (w.size() <= first) return fail("missing caption for \"" + std::string(command) + "\"");
            const std::string_view last = w.back();
            wait.caption = std::string(w[first].data(), last.data() + last.size());
            for (const ScriptEvent& before : events)
                if (before.frame > wait.frame)
                    return fail("the wait comes before a command of its part at frame " + std::to_string(before.frame));
            closePart();
            waits.push_back(std::move(wait));
            continue;
        } else if (command == "blur") {
            e.kind = Kind::Blur;
            arguments = 1;
            ok = number(2, 1, kMaxBlurWaits, e.a);
        } else {
            return fail("unknown command \"" + std::string(command) + "\"");
        }
        if (!ok) return fail("bad arguments for \"" + std::string(command) + "\"");
        if (w.size() != 2 + arguments) return fail("too many arguments for \"" + std::string(command) + "\"");
        events.push_back(e);
    }
    closePart();
    script.events = std::move(firstPart);
    script.waits = std::move(waits);
    return true;
}

}  // namespace kit
