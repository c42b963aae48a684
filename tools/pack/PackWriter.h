#pragma once
// Builds "PACK" archives: the header, the directory sorted by key (CRC-32 of the normalised
// name) and every entry's data after it in directory order. The game never reads the first
// 64 bytes of a directory entry; the writer records the entry's name there when it fits (63
// bytes at most, zero-terminated), so that a listing can show it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kPackNameFieldSize = 64;

class PackWriter {
public:
    // Adds an entry stored as given (raw or already an "LZSS" container). False, with the
    // reason in *error, for an empty name or a name whose key another entry already has.
    bool Add(std::string_view name, std::vector<std::uint8_t> data, std::string* error);

    // The archive; none when it would pass the 4 GiB that 32-bit offsets reach.
    std::optional<std::vector<std::uint8_t>> Build() const;

private:
    struct Entry {
        std::uint32_t key;
        std::string name;
        std::vector<std::uint8_t> data;
    };
    std::vector<Entry> entries_;
};

// The name recorded in a directory entry's first 64 bytes, or empty when none is.
std::string RecordedPackName(std::span<const std::uint8_t> entryBytes);
