#include "InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(const std::string& folder, std::string& error) {
    Release();
    const std::string path = folder + '/' + kFileName;
    // Never followed: a link would lock, or make, a file somewhere else.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = path + ": " + (errno == ELOOP ? "a symbolic link, not a lock file" : std::strerror(errno));
        return Result::Failed;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = path + ": not a regular file";
        return Result::Failed;
    }
    // Only its owner may open it: anyone who could open it could hold the lock and keep the
    // game from starting. A lock file made readable by an older run is closed up again.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && st.st_uid == geteuid() && fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        error = path + ": " + std::strerror(errno);
        close(fd);
        return Result::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        close(fd);
        if (reason == EWOULDBLOCK) return Result::HeldElsewhere;
        error = path + ": " + std::strerror(reason);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace kit
