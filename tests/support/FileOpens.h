#pragma once
// Counts the opens of one file as the kernel reports them (inotify), so a test can tell how
// often code reads a file without a seam in the code under test. The file must exist when the
// counter is made.

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>

namespace testsupport {

class FileOpens {
public:
    explicit FileOpens(const std::filesystem::path& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closes are watched too, so that successive opens are never merged into one event.
        if (fd_ >= 0) watching_ = ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE) >= 0;
    }
    ~FileOpens() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool Watching() const { return watching_; }

    // The opens since the last call (or since the counter was made); -1 when events were lost.
    int Take() {
        int opens = 0;
        alignas(inotify_event) std::array<char, 4096> buffer;
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got <= 0) return opens;
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer.data() + at, sizeof event);
                if (event.mask & IN_Q_OVERFLOW) return -1;
                opens += (event.mask & IN_OPEN) != 0 ? 1 : 0;
                at += ssize_t(sizeof event + event.len);
            }
        }
    }

private:
    int fd_ = -1;
    bool watching_ = false;
};

}  // namespace testsupport
