/*
 * Builds a PACK archive in memory. Add collects named entries, rejecting an empty name and any
 * name whose PackKey matches an earlier entry's. Build writes the magic and count, a directory
 * sorted by key, and then each entry's data in that same key order. RecordedPackName reads a name
 * back from one directory record.
 */
#include "tools/pack/PackWriter.h"

#include "formats/PackArchive.h"
#include "tools/pack/ByteWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

// The error pointer is optional. On failure nothing is added and, when given, it receives the
// reason.
bool PackWriter::Add(std::string_view name, std::vector<std::uint8_t> data, std::string* error) {
    if (name.empty()) {
        if (error) *error = "an entry needs a name";
        return false;
    }
    const std::uint32_t key = PackKey(name);
    for (const Entry& entry : entries_) {
        if (entry.key == key) {
            if (error) {
                std::ostringstream message;
                message << '"' << name << "\" has the same key as \"" << entry.name << '"';
                *error = message.str();
            }
            return false;
        }
    }
    entries_.push_back({key, std::string(name), std::move(data)});
    return true;
}

std::optional<std::vector<std::uint8_t>> PackWriter::Build() const {
    std::vector<const Entry*> sorted;
    for (const Entry& entry : entries_) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->key < b->key; });

    // Data starts after the header and the whole directory: with 3 entries, at kPackHeaderSize + 3
    // * kPackEntrySize.
    std::uint64_t offset = kPackHeaderSize + std::uint64_t{kPackEntrySize} * sorted.size();
    ByteWriter writer;
    writer.U32(kPackMagic);
    writer.U32(static_cast<std::uint32_t>(sorted.size()));
    for (const Entry* entry : sorted) {
        // The 64-bit sum keeps this check from wrapping; one entry ending past the 32-bit range
        // fails the whole build.
        if (offset + entry->data.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        // A name is recorded only if it fits with its terminator and holds no NUL; otherwise the
        // field is all zeros.
        if (entry->name.size() < kPackNameFieldSize && entry->name.find('\0') == std::string::npos) {
            writer.Field(entry->name, kPackNameFieldSize);
        } else {
            writer.Zeros(kPackNameFieldSize);
        }
        writer.U32(entry->key);
        // This field is always written as 0.
        writer.U32(0);
        writer.U32(static_cast<std::uint32_t>(offset));
        writer.U32(static_cast<std::uint32_t>(entry->data.size()));
        offset += entry->data.size();
    }
    for (const Entry* entry : sorted) writer.Append(entry->data);
    return std::move(writer.Bytes());
}

std::string RecordedPackName(std::span<const std::uint8_t> entryBytes) {
    const std::size_t field = std::min(entryBytes.size(), kPackNameFieldSize);
    const auto* begin = reinterpret_cast<const char*>(entryBytes.data());
    // At most kPackNameFieldSize bytes are searched for the terminator.
    const void* nul = std::memchr(begin, 0, field);
    // A name is recorded only with its terminator inside the field.
    if (!nul) return {};
    return std::string(begin, static_cast<const char*>(nul));
}
