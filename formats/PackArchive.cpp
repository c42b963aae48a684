/*
 * Parses and searches the directory of a "PACK" archive. ParsePackHeader checks the magic and that
 * the announced directory fits the file before anything is allocated. ParsePackDirectory then
 * decodes the entries and checks each entry's data range against the file size. FindPackEntry
 * hashes a name with PackKey and looks it up with FindPackKey, which needs the directory sorted by
 * key.
 */
#include "formats/PackArchive.h"

#include "formats/ByteCursor.h"
#include "formats/Crc32.h"
#include "formats/ShiftJis.h"

#include <string>

std::uint32_t PackKey(std::string_view name) {
    // A name ends at its terminator, as it would in a fixed text field.
    std::string normalised = NormalizePackPath(name.substr(0, name.find('\0')));
    return Crc32({reinterpret_cast<const std::uint8_t*>(normalised.data()), normalised.size()});
}

std::optional<std::uint32_t> ParsePackHeader(std::span<const std::uint8_t> header,
                                             std::uint64_t fileSize) {
    ByteCursor cursor(header);
    std::uint32_t magic = 0;
    std::uint32_t count = 0;
    if (!cursor.U32(magic) || !cursor.U32(count) || magic != kPackMagic) return std::nullopt;
    // The size test comes first so the subtraction cannot wrap, and the 64-bit product cannot
    // overflow: a count of 3 needs 240 bytes after the 8-byte header.
    if (fileSize < kPackHeaderSize ||
        std::uint64_t{count} * kPackEntrySize > fileSize - kPackHeaderSize) {
        return std::nullopt;
    }
    return count;
}

std::optional<std::vector<PackEntry>> ParsePackDirectory(std::span<const std::uint8_t> directoryBytes,
                                                         std::uint32_t count, std::uint64_t fileSize) {
    // Dividing rather than multiplying count by 80 avoids overflow.
    if (directoryBytes.size() / kPackEntrySize < count) return std::nullopt;
    ByteCursor cursor(directoryBytes);
    std::vector<PackEntry> directory(count);
    for (PackEntry& entry : directory) {
        cursor.Skip(kPackEntryKeyOffset);
        cursor.U32(entry.key);
        cursor.U32(entry.reserved);
        cursor.U32(entry.offset);
        cursor.U32(entry.size);
        // The sum is taken in 64 bits so an offset near 4 GiB cannot wrap round.
        if (std::uint64_t{entry.offset} + entry.size > fileSize) return std::nullopt;
    }
    if (cursor.Failed()) return std::nullopt;
    return directory;
}

const PackEntry* FindPackKey(std::span<const PackEntry> directory, std::uint32_t key) {
    // The bounds test relies on sorting and also keeps size() - 1 from wrapping on an empty
    // directory.
    if (directory.empty() || key < directory.front().key || key > directory.back().key) {
        return nullptr;
    }
    std::size_t lo = 0;
    std::size_t hi = directory.size() - 1;
    // The bounds move to mid, not mid ± 1, so the loop must stop while the window is wide; with a
    // gap of 1 it would never shrink.
    while (hi - lo >= 5) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (directory[mid].key == key) return &directory[mid];
        if (key < directory[mid].key) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    for (std::size_t i = lo; i <= hi; ++i) {
        if (directory[i].key == key) return &directory[i];
    }
    return nullptr;
}

bool FindPackEntry(std::span<const PackEntry> directory, std::string_view name,
                   std::uint32_t* outOffset, std::uint32_t* outSize, std::uint32_t* outReserved) {
    // Under duplicate keys, any of the matching entries may be returned.
    const PackEntry* entry = FindPackKey(directory, PackKey(name));
    if (!entry) return false;
    if (outOffset) *outOffset = entry->offset;
    if (outSize) *outSize = entry->size;
    if (outReserved) *outReserved = entry->reserved;
    return true;
}
