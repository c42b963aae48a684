#pragma once
// Texts stay Shift-JIS (code page 932) bytes inside the program; these convert them at the
// edges only (captions, run-time fonts, logs, file names).

#include <string>
#include <string_view>

namespace kit {

// Converts a Shift-JIS text to UTF-8. A lead byte with no trail byte left is dropped; a
// byte sequence code page 932 cannot map becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// The Unicode code point of one Shift-JIS character code (lead << 8 | trail, or a single
// byte); 0 when code page 932 has no such character.
char32_t SjisCharToUnicode(unsigned code);

// Converts UTF-8 to Shift-JIS; characters code page 932 lacks become '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace kit
