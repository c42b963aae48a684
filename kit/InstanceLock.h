#pragma once
// Refuses a second running instance of one program folder and application name: an
// exclusive lock (flock) on a file in the user's runtime folder (without one, a folder of the
// user's own under /tmp), held while the program runs and dropped by the system when it ends,
// however it ends.

#include <string>

namespace kit {

class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // The lock file for an application name in a program folder.
    static std::string PathFor(const std::string& applicationName, const std::string& programFolder);

    // False when another process holds the lock, or the lock file cannot be made safely: its
    // folder (made when missing) must be this user's and writable by nobody else, and the
    // file itself no symbolic link.
    bool Acquire(const std::string& path);
    void Release();

private:
    int fd_ = -1;
};

}  // namespace kit
