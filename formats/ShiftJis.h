#pragma once
// Shift-JIS (code page 932) text helpers. Texts stay Shift-JIS bytes inside the program; a
// lead byte at the end of a text (or before a NUL) is taken as a one-byte character, so no
// helper ever reads past the text it was given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// 0x81 to 0x9F or 0xE0 to 0xFE.
bool IsSjisLeadByte(std::uint8_t byte);

// The code of the first character: lead byte << 8 | trail byte, else the single byte; 0 for
// an empty text.
std::uint16_t SjisCodeAt(std::string_view text);

// The first character's code (as SjisCodeAt gives it) and its length in bytes: 1 or 2, and
// 0 for an empty text.
int SjisNextChar(std::string_view text, std::uint16_t* outCode);

// The text with each single-byte character `from` replaced by `to`; the two bytes of a
// double-byte character are copied unchanged.
std::string SjisReplaceChar(std::string_view source, char to, char from);

// The text with 'a' to 'z' turned into 'A' to 'Z' and '/' into '\'; the two bytes of a
// double-byte character are copied unchanged. Pack keys are taken over this form.
std::string NormalizePackPath(std::string_view source);

// The first bytes of a text, at most maxBytes of them, never ending in the lead byte of a
// character that the cut would split.
std::string_view CutSjis(std::string_view text, std::size_t maxBytes);

// The text without a lead byte that ends it alone, what is left of a character cut in two:
// for a text shown or converted inside a longer one, where that byte would pair with the next.
std::string_view TrimLoneLeadByte(std::string_view text);
