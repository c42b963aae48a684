/*
 * Moves map bytes between host files and the pure functions of MapFile. Reads open a regular file,
 * take its size, hand ReadMap or ReadTrailer a FileReader over the descriptor, and close it
 * afterwards. Writes encode the map and replace the file atomically: symbolic links are resolved
 * to the final target, and a uniquely named temporary is created beside it, filled, synced and
 * renamed over the target. TemporaryTarget recognises names of that temporary form, so leftovers
 * can be matched to the file they were for.
 */
#include "formats/mapfile/MapFileIo.h"

#include "formats/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace mapfile {
namespace {

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop resumes from done; an interrupted
        // call is retried.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A name with no slash lies in the current folder, and '/x' lies in the root.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a write to `path` lands in: symbolic links followed (a relative target from the
// link's folder), as far as they exist. None for a loop or a chain too long to follow.
std::optional<std::string> FinalTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // One byte more than the link's recorded size lets a cut-off result be told apart; a
        // recorded size of 0 falls back to 4096.
        std::string target(st.st_size > 0 ? std::size_t(st.st_size) + 1 : 4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        // readlink filling the whole buffer means the target may be cut off, so it is refused with
        // ENAMETOOLONG.
        if (n >= 0 && std::size_t(n) >= target.size()) errno = ENAMETOOLONG;
        if (n < 0 || std::size_t(n) >= target.size()) return std::nullopt;
        target.resize(std::size_t(n));
        // Example: a link 'maps/a.bin' pointing to 'b.bin' continues with 'maps/b.bin'.
        path = !target.empty() && target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

constexpr std::string_view kTemporarySuffix = ".tmp";

// A new file beside `target`, made with the mode a new file of the user gets (0666 less the
// umask, which only the system applies without a race), open for writing; -1 on failure.
int CreateTemporary(const std::string& target, std::string& temp) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Example: target 'maps/a.bin', pid 123 and serial 4 give 'maps/a.bin.123-4.tmp', the form
        // TemporaryTarget parses. The atomic serial keeps threads of one process apart; O_EXCL
        // refuses an existing name, and only EEXIST leads to another try.
        temp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        temp += kTemporarySuffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::optional<std::string_view> TemporaryTarget(std::string_view name) {
    if (!name.ends_with(kTemporarySuffix)) return std::nullopt;
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // The dot searched for lies before the dash, so dots in the target name stay in the result:
    // 'a.bin.123-4.tmp' gives 'a.bin'.
    const std::size_t dot = name.rfind('.', dash);
    if (dot == std::string_view::npos) return std::nullopt;
    const auto allDigits = [](std::string_view digits) {
        return !digits.empty() &&
               std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(name.substr(dot + 1, dash - dot - 1)) || !allDigits(name.substr(dash + 1))) return std::nullopt;
    return name.substr(0, dot);
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    const int fd = OpenRegularHostFile(path);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // At most maxBytes are read; a longer file comes back cut to maxBytes without an error.
    while (bytes.size() < maxBytes) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, maxBytes - bytes.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // A link stays a link: the new file replaces its target, beside it, so the rename is
    // still atomic. An existing file keeps its permission bits.
    const std::optional<std::string> target = FinalTarget(path);
    if (!target) return false;
    std::optional<mode_t> keptMode;
    struct stat st {};
    if (::stat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        keptMode = st.st_mode & 0777;
    }
    std::string temp;
    const int fd = CreateTemporary(*target, temp);
    if (fd < 0) return false;
    // fchmod runs before the data is written so the file carries the old bits before it replaces
    // the target; fsync makes the contents durable before the rename can expose them.
    const bool written = (!keptMode || ::fchmod(fd, *keptMode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target->c_str()) != 0) {
        // errno is saved so that unlink does not replace the cause the caller sees.
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced does not undo the write.
    const int dir = ::open(DirectoryOf(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<MapFile> ReadMapFile(const std::string& path, std::size_t maxCells, std::size_t maxText,
                                   const MapSettings& defaults) {
    const int fd = OpenRegularHostFile(path);
    if (fd < 0) return std::nullopt;
    const std::int64_t size = HostFileSize(fd);
    std::optional<MapFile> map;
    // A negative size means the size could not be taken, and the result is then none.
    if (size >= 0) map = ReadMap(std::uint64_t(size), FileReader(fd), maxCells, maxText, defaults);
    CloseHostFile(fd);
    return map;
}

ReadAt FileReader(int fd) {
    return [fd](std::uint64_t offset, std::span<std::uint8_t> destination) {
        return ReadHostFile(fd, offset, destination);
    };
}

std::optional<MapTrailer> ReadMapTrailer(const std::string& path) {
    const int fd = OpenRegularHostFile(path);
    if (fd < 0) return std::nullopt;
    const std::int64_t size = HostFileSize(fd);
    std::optional<MapTrailer> trailer;
    if (size >= 0) trailer = ReadTrailer(std::uint64_t(size), FileReader(fd));
    CloseHostFile(fd);
    return trailer;
}

bool WriteMapFile(const std::string& path, const MapFile& map) {
    const auto bytes = EncodeMap(map);
    return bytes && WriteFileAtomic(path, *bytes);
}

}  // namespace mapfile
