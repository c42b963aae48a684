/*
 * Compares two strings byte by byte, folding only ASCII lowercase letters to uppercase.
 */
#include "formats/AsciiCase.h"

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}
