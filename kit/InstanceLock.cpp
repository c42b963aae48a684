#include "InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// The lock file's mode for the writers of `writers`, a folder: read and write for its owner,
// and for its group and for others when they may write that folder. The group counts only as
// the lock file's group: one who is not in it could not open the file through it.
mode_t LockMode(const struct stat& writers, const struct stat& lockFile) {
    mode_t mode = S_IRUSR | S_IWUSR;
    if ((writers.st_mode & S_IWGRP) != 0 && lockFile.st_gid == writers.st_gid) mode |= S_IRGRP | S_IWGRP;
    if ((writers.st_mode & S_IWOTH) != 0) mode |= S_IROTH | S_IWOTH;
    return mode;
}

}  // namespace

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
    // Anyone who could open the file could hold the lock and keep the game from starting, and
    // anyone who may write the saves must be able to: the file is given the save folder's
    // writers, also when an older run left it open to others, or to fewer. Only its owner can.
    struct stat writers {};
    const bool saveFolderThere = !saveFolder_.empty() &&
                                 stat((folder + '/' + saveFolder_).c_str(), &writers) == 0 && S_ISDIR(writers.st_mode);
    if (!saveFolderThere && stat(folder.c_str(), &writers) != 0) {
        error = folder + ": " + std::strerror(errno);
        close(fd);
        return Result::Failed;
    }
    // A file that has other names (a backup made with hard links, a file from elsewhere linked
    // in) is locked as it is: its mode and group are not the lock's to give. A game in such a
    // backup and one in the original then lock the same file and exclude each other while both
    // run; that errs on the safe side, and the file keeps the protection it already has.
    if (st.st_uid == geteuid() && st.st_nlink == 1) {
        // A folder that is not set-group-ID gives a new file the maker's own group.
        const bool otherGroup = (writers.st_mode & S_IWGRP) != 0 && st.st_gid != writers.st_gid;
        if (otherGroup && fchown(fd, static_cast<uid_t>(-1), writers.st_gid) == 0) st.st_gid = writers.st_gid;
        const mode_t mode = LockMode(writers, st);
        if ((st.st_mode & 07777) != mode && fchmod(fd, mode) != 0) {
            error = path + ": " + std::strerror(errno);
            close(fd);
            return Result::Failed;
        }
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
