#pragma once
// Files that exist but cannot be opened. Root opens a file whatever its mode, so a test of a
// mode-000 file runs its reader in a child process that drops to nobody when the tests run as
// root; run as any other user, the file is that user's own and unreadable to it already.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// Lets the child of RunAsNonOwner, started in `folder`, reach and write the files inside it.
inline void OpenFolderToNonOwner(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::all);
}

// Runs `play` in a child process for which a file of mode 000 cannot be opened, in the
// current folder; its standard error goes to the file `errors`. Returns its exit status, or -1.
inline int RunAsNonOwner(const std::function<int()>& play, const std::string& errors) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) ::_exit(90);
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(91);
        }
        ::_exit(play());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testsupport
