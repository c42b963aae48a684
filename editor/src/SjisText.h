#pragma once
// Shift-JIS (code page 932) text at the editor's edges.

#include <cstddef>
#include <string>
#include <string_view>

namespace editor {

// A lead byte of a two-byte Shift-JIS character.
bool IsSjisLeadByte(unsigned char byte);

// UTF-8 for a Shift-JIS text. A lead byte with nothing after it is dropped; any other byte
// that does not form a character becomes '?'.
std::string SjisToUtf8(std::string_view sjis);

// The first bytes of a Shift-JIS text, at most maxBytes of them, never ending in the lead byte
// of a character that the cut would split.
std::string_view CutSjis(std::string_view sjis, std::size_t maxBytes);

}  // namespace editor
