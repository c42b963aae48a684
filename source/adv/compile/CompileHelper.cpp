#include "source/adv/compile/CompileHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace adv {

const char* CompileHelper::ProgramPath = nullptr;

namespace {

constexpr const char* kProgramName = "sornel-compile-trial";

using Clock = std::chrono::steady_clock;

// A trial whose helper someone else ended is made again once in a new helper.
constexpr int kAttempts = 2;

std::string HelperPath() {
    if (CompileHelper::ProgramPath) return CompileHelper::ProgramPath;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return ((error ? std::filesystem::path() : self.parent_path()) / kProgramName).string();
}

std::uint32_t Milliseconds(double seconds) {
    return static_cast<std::uint32_t>(std::clamp(std::ceil(seconds * 1000.0), 0.0, 4e9));
}

// Milliseconds left until `deadline`, for poll: none once it has passed.
int PollTimeout(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits until the socket is ready for `events` or the deadline passes; false at the deadline.
bool Await(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd watched{socket, events, 0};
        const int ready = ::poll(&watched, 1, PollTimeout(deadline));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;  // the next read or send says what is wrong
        if (ready == 0 && Clock::now() >= deadline) return false;
    }
}

double SecondsUntil(Clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - Clock::now()).count();
}

Clock::time_point SecondsFromNow(double seconds) {
    const std::chrono::duration<double> wait(std::max(seconds, 0.0));
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
}

// Whether a helper that ended mid-trial was ended from outside (killed, hung up, interrupted)
// rather than by what the compiler did or its budget's signal: such an end says nothing of the
// text.
bool EndedByAnother(int status) {
    if (!WIFSIGNALED(status)) return false;
    switch (WTERMSIG(status)) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT:
    case SIGTRAP:
    case SIGSYS:
    case SIGPROF:
        return false;
    default:
        return true;
    }
}

}  // namespace

CompileHelper& CompileHelper::Instance() {
    static CompileHelper helper;
    return helper;
}

CompileHelper::~CompileHelper() {
    if (pid_ < 0) return;
    // The socket's end ends the helper between trials; a helper still compiling is killed after
    // a short grace.
    ::close(socket_);
    socket_ = -1;
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        const timespec pause{0, 1'000'000};
        ::nanosleep(&pause, nullptr);
    }
    pid_ = -1;
}

bool CompileHelper::Start(std::string& why) {
    const std::string path = HelperPath();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        why = std::string("no socket for the compile helper (") + std::strerror(errno) + ")";
        return false;
    }
    // The helper holds its end of the socket as descriptor 3, /dev/null as its standard streams,
    // and nothing else of the game's (not its lock file, window or sound device).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    // Every signal at its own action and none blocked: the profiling timer's signal must end it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string parent = std::to_string(::getpid());
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(parent.c_str()), nullptr};
    pid_t child = -1;
    const int failed = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        why = "the compile helper '" + path + "' could not be started (" + std::strerror(failed) + ")";
        return false;
    }
    pid_ = child;
    socket_ = ends[0];
    loaded_.reset();
    return true;
}

int CompileHelper::Stop() {
    int status = 0;
    if (pid_ < 0) return status;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(socket_);
    pid_ = -1;
    socket_ = -1;
    loaded_.reset();
    return status;
}

CompileOutcome CompileHelper::Exchange(const std::string& message, double wallSeconds, bool& endedByAnother) {
    endedByAnother = false;
    const auto deadline = SecondsFromNow(wallSeconds);
    // A helper that stopped reading fills the socket: the send waits no longer than the answer.
    bool broken = false;
    for (std::size_t sent = 0; sent < message.size() && !broken;) {
        const ssize_t put = ::send(socket_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            sent += static_cast<std::size_t>(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!Await(socket_, POLLOUT, deadline)) {
                Stop();
                return {CompileVerdict::TooLong, {}, false};
            }
        } else {
            broken = true;
        }
    }
    // The answer is five bytes; an answer already in the socket when the wait is over counts.
    unsigned char answer[kCompileHeaderBytes + 1];
    std::size_t got = 0;
    bool waited = false;
    while (!broken && got < sizeof answer) {
        const ssize_t read = ::recv(socket_, answer + got, sizeof answer - got, MSG_DONTWAIT);
        if (read > 0) {
            got += static_cast<std::size_t>(read);
        } else if (read < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (waited) {
                Stop();
                return {CompileVerdict::TooLong, {}, false};
            }
            waited = !Await(socket_, POLLIN, deadline);
        } else {
            broken = true;
        }
    }
    if (!broken && CompileMessageLength(answer) == 1 &&
        answer[kCompileHeaderBytes] == kCompileFinished) {
        return {CompileVerdict::Finished, {}};
    }
    // The socket ended: the helper is gone, by its budget's signal, by what the text did to it or
    // by someone else's signal. (One that answered something else is ended here.)
    const int status = Stop();
    if (broken && WIFSIGNALED(status) && WTERMSIG(status) == SIGPROF) return {CompileVerdict::TooLong, {}};
    endedByAnother = broken && EndedByAnother(status);
    return {CompileVerdict::Crashed, {}};
}

CompileOutcome CompileHelper::Load(const std::shared_ptr<const SceneSections>& scene, double cpuSeconds,
                                   double wallSeconds, bool& endedByAnother) {
    const CompileOutcome outcome =
        Exchange(CompileMessage(SceneRequestText(*scene), Milliseconds(cpuSeconds)), wallSeconds, endedByAnother);
    if (outcome.verdict == CompileVerdict::Finished) loaded_ = scene;
    return outcome;
}

bool CompileHelper::Ready(std::string& why) {
    // One that died between trials (its parent thread ended, or someone killed it) is replaced.
    if (pid_ >= 0 && ::waitpid(pid_, nullptr, WNOHANG) != 0) {
        ::close(socket_);
        pid_ = -1;
        socket_ = -1;
        loaded_.reset();
    }
    return pid_ >= 0 || Start(why);
}

CompileOutcome CompileHelper::TryScene(const std::shared_ptr<const SceneSections>& scene, double cpuSeconds,
                                       double wallSeconds) {
    const auto deadline = SecondsFromNow(wallSeconds);
    const std::lock_guard<std::mutex> lock(mutex_);
    CompileOutcome outcome;
    // A helper ended by someone else mid-trial is replaced and the trial made once more.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!Ready(outcome.why)) return outcome;
        bool endedByAnother = false;
        outcome = Load(scene, cpuSeconds, SecondsUntil(deadline), endedByAnother);
        if (!endedByAnother) break;
    }
    return outcome;
}

CompileOutcome CompileHelper::TryCode(const std::shared_ptr<const SceneSections>& scene, const std::string& code,
                                      double cpuSeconds, double wallSeconds) {
    const auto deadline = SecondsFromNow(wallSeconds);
    const std::lock_guard<std::mutex> lock(mutex_);
    CompileOutcome outcome;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!Ready(outcome.why)) return outcome;
        bool endedByAnother = false;
        if (loaded_ != scene) {
            outcome = Load(scene, cpuSeconds, SecondsUntil(deadline), endedByAnother);
            if (endedByAnother) continue;
            if (outcome.verdict != CompileVerdict::Finished) break;
        }
        outcome = Exchange(CompileMessage(CodeRequestText(code), Milliseconds(cpuSeconds)), SecondsUntil(deadline),
                           endedByAnother);
        if (!endedByAnother) break;
    }
    return outcome;
}

}  // namespace adv
