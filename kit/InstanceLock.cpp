#include "InstanceLock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kit {

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::PathFor(const std::string& applicationName, const std::string& programFolder) {
    // The name and folder may hold any bytes; the file name carries only their hash.
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : applicationName + '\n' + programFolder) h = (h ^ c) * 1099511628211ull;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? runtime : "/tmp";
    char name[64];
    std::snprintf(name, sizeof name, "/sornel-%u-%016llx.lock", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(h));
    return folder + name;
}

bool InstanceLock::Acquire(const std::string& path) {
    Release();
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
