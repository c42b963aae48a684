#include "InstanceLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// The folder that holds `path` (made when missing) is a folder of this user that nobody else
// may write to: no one else can then plant the lock file or hold it.
bool PrivateFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::PathFor(const std::string& applicationName, const std::string& programFolder) {
    // The name and folder may hold any bytes; the file name carries only their hash.
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : applicationName + '\n' + programFolder) h = (h ^ c) * 1099511628211ull;
    // Without a runtime folder, a folder of the user's own under /tmp stands in for it.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime == '/' ? std::string(runtime)
                                                          : "/tmp/sornel-" + std::to_string(getuid());
    char name[32];
    std::snprintf(name, sizeof name, "/sornel-%016llx.lock", static_cast<unsigned long long>(h));
    return folder + name;
}

bool InstanceLock::Acquire(const std::string& path) {
    Release();
    if (!PrivateFolderOf(path)) return false;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace kit
