#pragma once
// Refuses a second running instance on one program folder: an exclusive lock (flock) on a
// lock file inside the folder itself, held while the program runs and dropped by the system
// when it ends, however it ends. Every spelling of the folder (a trailing slash, "./", a
// symbolic link to it) reaches the same file, and nothing outside the folder takes part, so
// no other user's files or environment can stand in the way. Whoever may write the save
// folder may hold the lock, and nobody else: the file is open to the group and to others as
// far as they may write that folder (mode 0600 when only its owner may); a lock file with
// other hard links is locked as it is. Like the save files beside it, it needs the folder
// writable.

#include <string>
#include <utility>

namespace kit {

class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    // The lock file's name in the program folder.
    static constexpr const char* kFileName = "sornel.lock";

    // `saveFolder`: the folder inside the program folder whose writers may hold the lock; the
    // program folder itself while that folder is missing, or when none is named.
    explicit InstanceLock(std::string saveFolder = {}) : saveFolder_(std::move(saveFolder)) {}
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Takes the lock of the program folder `folder`. HeldElsewhere when another process holds
    // it; Failed, with `error` naming the file and the reason, when the lock file cannot be
    // opened (a folder that cannot be written, a lock file that is a symbolic link or no
    // regular file, one this user may not open) or, being this user's and of one link, not
    // given its mode. A symbolic link is refused before anything is made or changed where it
    // points; a file with other hard links keeps its mode, group and bytes.
    Result Acquire(const std::string& folder, std::string& error);
    void Release();

private:
    std::string saveFolder_;
    int fd_ = -1;
};

}  // namespace kit
