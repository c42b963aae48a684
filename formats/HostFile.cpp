/*
 * Turns the program's Shift-JIS, backslash-separated names into host paths, opens them read-only,
 * and gives size, identity and positional reads for the descriptors it returns. OpenHostFile
 * converts a name with HostPath. OpenHostPath then tries the path as given and, failing that, a
 * copy whose missing components are matched without regard to letter case. Every open goes through
 * OpenRegularHostFile, so any descriptor returned refers to a regular file.
 */
#include "formats/HostFile.h"

#include "formats/AsciiCase.h"
#include "formats/ShiftJis.h"
#include "formats/TextConv.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A pure ASCII name has no trail bytes, so each '\' in it is a separator and no conversion is
// needed.
bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The entry of `directory` whose name matches `name` without regard to letter case (the
// smallest such name when several do), or none.
std::optional<std::string> FindInDirectory(const std::string& directory, std::string_view name) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir)) {
        std::string_view candidate = entry->d_name;
        // Taking the smallest match makes the choice independent of the order in which readdir
        // returns entries.
        if (EqualsIgnoringAsciiCase(candidate, name) && (!best || candidate < *best)) {
            best = std::string(candidate);
        }
    }
    closedir(dir);
    return best;
}

// The host path with each component taken as it is when it exists, else matched without
// regard to letter case; none when a component has no match.
std::optional<std::string> MatchPathIgnoringCase(const std::string& path) {
    // Suppose the path is "Data/FONT.lfd" and the disk holds "data/font.LFD". "Data" does not
    // exist, so the current directory is searched and gives "data/". Then "data/FONT.lfd" does not
    // exist, and "data/" gives "font.LFD".
    std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
    std::size_t begin = 0;
    while (begin < path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        std::string_view component(path.data() + begin, end - begin);
        begin = end + 1;
        if (component.empty()) continue;
        std::string candidate = resolved + std::string(component);
        struct stat info;
        // A component that exists as written is kept even when other entries differ from it only
        // in case; "." and ".." are kept without a search.
        if (component != "." && component != ".." && stat(candidate.c_str(), &info) != 0) {
            std::optional<std::string> match = FindInDirectory(resolved, component);
            if (!match) return std::nullopt;
            candidate = resolved + *match;
        }
        resolved = candidate;
        if (end < path.size()) resolved += '/';
    }
    return resolved;
}

}  // namespace

std::string HostPath(std::string_view sjisPath) {
    std::string path;
    if (IsAscii(sjisPath)) {
        path = sjisPath;
    } else if (std::optional<std::string> utf8 = SjisToUtf8Exact(sjisPath)) {
        path = std::move(*utf8);
    } else {
        // Not valid code page 932: keep the bytes, still sparing trail bytes.
        return SjisReplaceChar(sjisPath, '/', '\\');
    }
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

int OpenHostFile(std::string_view sjisPath, std::string* outHostPath) {
    return OpenHostPath(HostPath(sjisPath), outHostPath);
}

int OpenHostPath(std::string_view hostPath, std::string* outHostPath) {
    // open takes a NUL-terminated string, so a name holding a NUL would open a shorter name; such
    // a name is refused instead.
    if (hostPath.empty() || hostPath.find('\0') != std::string_view::npos) return -1;
    std::string path(hostPath);
    int fd = OpenRegularHostFile(path);
    if (fd < 0) {
        std::optional<std::string> matched = MatchPathIgnoringCase(path);
        // A match equal to the path would only repeat the open that already failed.
        if (matched && *matched != path) {
            path = std::move(*matched);
            fd = OpenRegularHostFile(path);
        }
    }
    // The path is reported only on success, and it is the matched one when matching was needed.
    if (fd >= 0 && outHostPath) *outHostPath = path;
    return fd;
}

int OpenRegularHostFile(const std::string& hostPath) {
    // Non-blocking so that a FIFO in the way cannot hang the open; it is refused below.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    // fstat on the descriptor checks the file actually opened, not whatever the name points at
    // afterwards.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

void CloseHostFile(int fd) {
    if (fd >= 0) close(fd);
}

std::int64_t HostFileSize(int fd) {
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return -1;
    return info.st_size;
}

bool SameHostFile(int a, int b) {
    struct stat first;
    struct stat second;
    if (a < 0 || b < 0 || fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::size_t ReadHostFile(int fd, std::uint64_t offset, std::span<std::uint8_t> destination) {
    std::size_t done = 0;
    while (done < destination.size()) {
        // pread leaves the descriptor's offset alone, so reads at different offsets do not disturb
        // each other. A short read is continued and EINTR is retried; end of file or any other
        // error stops the loop with the bytes read so far.
        const ssize_t got = pread(fd, destination.data() + done, destination.size() - done,
                                  static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
