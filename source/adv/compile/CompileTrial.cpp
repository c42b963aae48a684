#include "source/adv/compile/CompileTrial.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace adv {

CompileTrial TryCompile(const std::function<void()>& compile, double seconds) {
    const pid_t child = ::fork();
    if (child < 0) return CompileTrial::NotRun;
    if (child == 0) {
        // Only this thread lives on in the child: it compiles and leaves at once, running none of
        // the game's exit handlers.
        compile();
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) return CompileTrial::NotRun;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return CompileTrial::TooLong;
        }
        // A scene's scripts compile in milliseconds: looked at every half millisecond.
        const timespec pause{0, 500000};
        ::nanosleep(&pause, nullptr);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return CompileTrial::Finished;
    return CompileTrial::Crashed;
}

}  // namespace adv
