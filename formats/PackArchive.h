#pragma once
// The "PACK" archive: an 8-byte header ("PACK", entry count), a directory of 80-byte entries
// sorted by key, and the entries' data anywhere after it. Entry names are not stored by the
// game's format; an entry is known by the CRC-32 of its normalised name.
//
//   entry: 64 bytes unused by the game | key | reserved | offset | stored size  (u32 LE each)

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t kPackMagic = 0x4B434150u;  // the bytes "PACK"
inline constexpr std::size_t kPackHeaderSize = 8;
inline constexpr std::size_t kPackEntrySize = 80;
inline constexpr std::size_t kPackEntryKeyOffset = 64;

struct PackEntry {
    std::uint32_t key = 0;
    std::uint32_t reserved = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The key of a name: CRC-32 of NormalizePackPath(name) up to its first NUL (letter case and
// '/' against '\' do not matter; the trail bytes of double-byte characters are kept).
std::uint32_t PackKey(std::string_view name);

// The entry count of an archive whose first 8 bytes are `header`, for a file of `fileSize`
// bytes; none when the magic is wrong, the header is short, or the directory the count
// announces does not fit in the file.
std::optional<std::uint32_t> ParsePackHeader(std::span<const std::uint8_t> header,
                                             std::uint64_t fileSize);

// The directory of `count` entries held in `directoryBytes`; none when the bytes are short
// or an entry's data runs past the end of a file of `fileSize` bytes.
std::optional<std::vector<PackEntry>> ParsePackDirectory(std::span<const std::uint8_t> directoryBytes,
                                                         std::uint32_t count, std::uint64_t fileSize);

// The entry with this key in a directory sorted by key, or null: the keys are halved down to
// at most five candidates, which are then scanned in order.
const PackEntry* FindPackKey(std::span<const PackEntry> directory, std::uint32_t key);

// FindPackKey for the key of `name`; each out-parameter may be null.
bool FindPackEntry(std::span<const PackEntry> directory, std::string_view name,
                   std::uint32_t* outOffset, std::uint32_t* outSize, std::uint32_t* outReserved);
