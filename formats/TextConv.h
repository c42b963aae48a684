#pragma once
// Conversions between Shift-JIS (code page 932) and Unicode. Texts stay Shift-JIS bytes inside
// the program; these convert them at its edges only: host file names, window captions, font
// faces and run-time glyphs, logs, the editor's windows. Code page 932 keeps 0x5C a backslash,
// unlike plain Shift_JIS.

#include <optional>
#include <string>
#include <string_view>

// UTF-8 for a Shift-JIS text. A lead byte with nothing after it is dropped; a character code
// page 932 cannot map becomes U+FFFD. A lead byte followed by an ASCII byte stands alone, so
// the ASCII character is kept.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 for a Shift-JIS text, or none when any of its bytes forms no character.
std::optional<std::string> SjisToUtf8Exact(std::string_view sjis);

// Shift-JIS for a UTF-8 text; a character code page 932 lacks, or a broken UTF-8 sequence,
// becomes '?'.
std::string Utf8ToSjis(std::string_view utf8);

// Shift-JIS for a UTF-8 text, or none when a character has no Shift-JIS form.
std::optional<std::string> Utf8ToSjisExact(std::string_view utf8);

// The Unicode code point of one Shift-JIS character code (lead << 8 | trail, or a single
// byte); 0 when code page 932 has no such character.
char32_t SjisCharToUnicode(unsigned code);
