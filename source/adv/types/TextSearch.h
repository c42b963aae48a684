#pragma once
// Searches of a script string, with the results of std::string's own find, rfind and
// find_*_of, in time linear in the lengths whatever the bytes: a script can hand them a needle
// of millions of bytes that all but matches everywhere, which a naive search compares at every
// position. Bytes are bytes: a two-byte character is two of them.

#include <cstddef>
#include <string_view>

namespace adv {

constexpr std::size_t kNotFound = std::string_view::npos;

// Where `needle` first begins at or after `from` in `text` (std::string::find).
std::size_t FindFirst(std::string_view text, std::string_view needle, std::size_t from);
// Where `needle` last begins at or before `from` in `text` (std::string::rfind).
std::size_t FindLast(std::string_view text, std::string_view needle, std::size_t from);

// The first byte at or after `from`, or the last at or before it, that is one of `bytes`
// (`in`) or none of them (std::string::find_first_of, find_first_not_of, find_last_of,
// find_last_not_of).
std::size_t FindFirstOf(std::string_view text, std::string_view bytes, std::size_t from, bool in);
std::size_t FindLastOf(std::string_view text, std::string_view bytes, std::size_t from, bool in);

}  // namespace adv
