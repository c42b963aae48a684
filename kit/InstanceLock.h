#pragma once
// Refuses a second running instance of one program folder and application name: an
// exclusive lock (flock) on a file in the user's runtime folder, held while the program
// runs and dropped by the system when it ends, however it ends.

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

    // False when another process holds the lock (or the lock file cannot be made).
    bool Acquire(const std::string& path);
    void Release();

private:
    int fd_ = -1;
};

}  // namespace kit
