#include "formats/PackSlots.h"

#include "formats/HostFile.h"
#include "formats/Lzss.h"
#include "formats/PackArchive.h"
#include "formats/ShiftJis.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>

namespace {

struct PackSlot {
    std::string folder;        // '\' separators, ending in '\'; empty for an unregistered slot
    std::string packFile;      // as registered, '\' separators
    std::string packHostPath;  // host path of the open archive
    int handle = -1;           // the archive, open for the slot's whole life
    std::vector<PackEntry> directory;
};

std::mutex gLock;
std::array<PackSlot, kPackSlotCount> gSlots;

// Names end at their terminator, as they would in a fixed text field.
std::string_view UpToNul(std::string_view name) { return name.substr(0, name.find('\0')); }

// True when the text's last character is a one-byte '\': a 0x5C trail byte belongs to its
// double-byte character and separates nothing.
bool EndsWithSeparator(std::string_view text) {
    bool separator = false;
    while (!text.empty()) {
        std::uint16_t code = 0;
        const int length = SjisNextChar(text, &code);
        separator = code == '\\';
        text.remove_prefix(static_cast<std::size_t>(length));
    }
    return separator;
}

constexpr std::uint64_t kMaxFileSize = std::numeric_limits<std::uint32_t>::max();

void CloseArchive(PackSlot& slot) {
    CloseHostFile(slot.handle);
    slot.handle = -1;
    slot.directory.clear();
    slot.directory.shrink_to_fit();
    slot.packHostPath.clear();
}

// Reads and checks an archive's header and directory against the file's real size.
std::optional<std::vector<PackEntry>> ReadDirectory(int fd) {
    const std::int64_t fileSize = HostFileSize(fd);
    std::uint8_t header[kPackHeaderSize];
    if (fileSize < 0 || ReadHostFile(fd, 0, header) != sizeof header) return std::nullopt;
    const std::optional<std::uint32_t> count =
        ParsePackHeader(header, static_cast<std::uint64_t>(fileSize));
    if (!count) return std::nullopt;
    std::vector<std::uint8_t> bytes(std::size_t{*count} * kPackEntrySize);
    if (ReadHostFile(fd, kPackHeaderSize, bytes) != bytes.size()) return std::nullopt;
    return ParsePackDirectory(bytes, *count, static_cast<std::uint64_t>(fileSize));
}

bool ReadPackEntryLocked(std::string_view name, int slot, std::vector<std::uint8_t>* outBuffer) {
    const PackSlot& pack = gSlots[static_cast<std::size_t>(slot)];
    if (pack.handle < 0) return false;
    const PackEntry* entry = FindPackKey(pack.directory, PackKey(name));
    if (!entry) return false;
    if (!outBuffer) return true;
    std::vector<std::uint8_t> buffer(entry->size);
    if (ReadHostFile(pack.handle, entry->offset, buffer) != buffer.size()) return false;
    if (!UnpackIfLzss(buffer)) return false;
    *outBuffer = std::move(buffer);
    return true;
}

// Walks the search order under the lock: loose(path) for each loose candidate and
// archive(slot) for each slot with an archive, until one of them hits. A loose candidate that
// already missed in this search (the bare name of every unregistered slot) is not tried again.
template <typename Loose, typename Archive>
bool Search(std::string_view name, Loose loose, Archive archive) {
    if (name.empty()) return false;
    std::vector<std::string> missed;
    auto tryLoose = [&](std::string path) {
        if (std::find(missed.begin(), missed.end(), path) != missed.end()) return false;
        if (loose(path)) return true;
        missed.push_back(std::move(path));
        return false;
    };
    for (int slot = 0; slot < kPackSlotCount; ++slot) {
        const PackSlot& pack = gSlots[static_cast<std::size_t>(slot)];
        if (tryLoose(pack.folder + std::string(name))) return true;
        if (pack.handle >= 0 && archive(slot)) return true;
    }
    return tryLoose(std::string(name));
}

// A loose file read whole; nothing is read when out is null.
bool LoadLoose(const std::string& path, std::vector<std::uint8_t>* out) {
    const int fd = OpenHostFile(path);
    if (fd < 0) return false;
    bool ok = true;
    if (out) {
        const std::int64_t size = HostFileSize(fd);
        ok = size >= 0 && static_cast<std::uint64_t>(size) <= kMaxFileSize;
        std::vector<std::uint8_t> buffer;
        if (ok) {
            buffer.resize(static_cast<std::size_t>(size));
            ok = ReadHostFile(fd, 0, buffer) == buffer.size() && UnpackIfLzss(buffer);
        }
        if (ok) *out = std::move(buffer);
    }
    CloseHostFile(fd);
    return ok;
}

}  // namespace

bool InitPackSlots() {
    std::lock_guard<std::mutex> hold(gLock);
    for (PackSlot& slot : gSlots) {
        CloseArchive(slot);
        PackSlot unregistered;
        std::swap(slot, unregistered);  // frees the old strings' storage too
    }
    return true;
}

void ReleasePackSlots() {
    std::lock_guard<std::mutex> hold(gLock);
    for (PackSlot& slot : gSlots) CloseArchive(slot);
}

bool RegisterPack(int slot, std::string_view folder, std::string_view packFile) {
    if (slot < 0 || slot >= kPackSlotCount) return false;
    std::lock_guard<std::mutex> hold(gLock);
    PackSlot& pack = gSlots[static_cast<std::size_t>(slot)];
    pack.folder = SjisReplaceChar(folder, '\\', '/');
    if (!pack.folder.empty() && !EndsWithSeparator(pack.folder)) pack.folder.push_back('\\');
    pack.packFile = SjisReplaceChar(packFile, '\\', '/');
    CloseArchive(pack);

    std::string hostPath;
    const int fd = packFile.empty() ? -1 : OpenHostFile(packFile, &hostPath);
    if (fd < 0) return false;
    std::optional<std::vector<PackEntry>> directory = ReadDirectory(fd);
    if (!directory) {
        CloseHostFile(fd);
        return false;
    }
    pack.handle = fd;
    pack.directory = std::move(*directory);
    pack.packHostPath = std::move(hostPath);
    return true;
}

bool LoadFile(std::string_view name, std::vector<std::uint8_t>* outBuffer) {
    name = UpToNul(name);
    std::lock_guard<std::mutex> hold(gLock);
    return Search(
        name, [&](const std::string& path) { return LoadLoose(path, outBuffer); },
        [&](int slot) { return ReadPackEntryLocked(name, slot, outBuffer); });
}

bool ResolvePath(std::string* outPath, std::string_view name) {
    name = UpToNul(name);
    std::lock_guard<std::mutex> hold(gLock);
    std::string found;
    const bool hit = Search(
        name,
        [&](const std::string& path) {
            if (!LoadLoose(path, nullptr)) return false;
            found = path;
            return true;
        },
        [&](int slot) {
            if (!ReadPackEntryLocked(name, slot, nullptr)) return false;
            found = std::string(name);
            return true;
        });
    if (hit && outPath) *outPath = std::move(found);
    return hit;
}

FileStream* OpenStream(std::string_view name) {
    name = UpToNul(name);
    std::lock_guard<std::mutex> hold(gLock);
    FileStream* stream = nullptr;
    Search(
        name,
        [&](const std::string& path) {
            std::string hostPath;
            const int fd = OpenHostFile(path, &hostPath);
            if (fd < 0) return false;
            const std::int64_t size = HostFileSize(fd);
            if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileSize) {
                CloseHostFile(fd);
                return false;
            }
            stream = MakeFileStream(fd, false, 0, static_cast<std::uint32_t>(size), std::move(hostPath));
            return stream != nullptr;
        },
        [&](int slot) {
            const PackSlot& pack = gSlots[static_cast<std::size_t>(slot)];
            const PackEntry* entry = FindPackKey(pack.directory, PackKey(name));
            if (!entry) return false;
            // A stream gets its own descriptor on the archive the slot checked.
            const int fd = fcntl(pack.handle, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) return false;
            stream = MakeFileStream(fd, true, entry->offset, entry->size, pack.packHostPath);
            return stream != nullptr;
        });
    return stream;
}

bool ReadPackEntry(std::string_view name, int slot, std::vector<std::uint8_t>* outBuffer) {
    name = UpToNul(name);
    if (slot < 0 || slot >= kPackSlotCount) return false;
    std::lock_guard<std::mutex> hold(gLock);
    return ReadPackEntryLocked(name, slot, outBuffer);
}
