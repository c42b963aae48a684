/*
 * Walks a script-supplied name one component at a time, rejecting any ".." component, and steps
 * over each Shift-JIS character whole so that its trail byte is never taken as a separator.
 */
#include "source/adv/ScriptNames.h"

#include "formats/ShiftJis.h"

#include <cstdint>

namespace adv {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool IsDataLookupName(std::string_view name) {
    if (name.empty() || IsSeparator(name[0])) return false;
    // A drive letter ("C:...") names a place outside the program folder too.
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t componentStart = 0;
    std::size_t i = 0;
    while (true) {
        const bool atEnd = i >= name.size();
        if (atEnd || IsSeparator(name[i])) {
            if (name.substr(componentStart, i - componentStart) == "..") return false;
            if (atEnd) return true;
            componentStart = ++i;
            continue;
        }
        const bool lead = IsSjisLeadByte(static_cast<std::uint8_t>(name[i]));
        // A lead byte takes its trail with it, so "\x81\x5C" skips both bytes; a lead byte in the
        // last position advances by one only.
        i += lead && i + 1 < name.size() ? 2 : 1;
    }
}

}  // namespace adv
