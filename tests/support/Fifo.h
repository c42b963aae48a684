#pragma once
// A FIFO where a reader expects a file: a reader that opened it blocking would wait for a
// writer for ever. ReturnsWithoutAWriter runs the reader on a thread and, when it has not
// returned after a generous while, opens the write end itself until the reader (and the test)
// can end, and reports the hang.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

namespace testsupport {

inline bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

inline bool ReturnsWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    // Unblocks each open that waits for a writer (a reader may open it more than once); the
    // read then sees the end of the file.
    do {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    } while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    return false;
}

}  // namespace testsupport
