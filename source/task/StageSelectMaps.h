#pragma once
// The stage maps as the stage select and the records screen see them: the listing of a map
// folder, whose order numbers the stages, and the two things read from a map's trailer, its
// star count and its stage text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxMapNames = 256;
// A stage text as the screens keep it: at most 255 bytes.
inline constexpr std::size_t kStageTextBytes = 255;

// The names (Shift-JIS, without ".bin") of the regular files in `folder` whose names end in
// ".bin", sorted by their ASCII-upper-cased bytes, ties by their raw bytes, then cut to
// kMaxMapNames. The order does not depend on the order the files were made in nor on letter
// case, so the stage select and the records screen always agree on a stage's number. A name
// that has no Shift-JIS form is left out; a missing folder lists nothing.
std::vector<std::string> ListMapNames(std::string_view folder);

struct StageInfo {
    std::int32_t starCount = 0;
    // Up to its first NUL, at most kStageTextBytes, never ending inside a two-byte character
    // nor in a lone lead byte.
    std::string text;
};

// The star count and text of a map's trailer; none when the map cannot be opened or its
// trailer does not lie inside the file.
std::optional<StageInfo> ReadStageInfo(std::string_view path);
std::optional<StageInfo> DecodeStageInfo(std::span<const std::uint8_t> bytes);

// The star count alone, 32 bytes before the text-length field, bounds-checked; it does not
// need the text, so a damaged text does not lose the count. None when it cannot be read.
std::optional<std::int32_t> ReadStageStarCount(std::string_view path);
std::optional<std::int32_t> DecodeStageStarCount(std::span<const std::uint8_t> bytes);

// The stage name: the text up to its first line feed (a carriage return before it stays),
// at most `maxBytes` bytes, never ending inside a two-byte character.
std::string_view StageNameOf(std::string_view text, std::size_t maxBytes);
