#pragma once
// The game's side of its compile helper (CompileHelperMain.cpp): one helper process for the
// whole game, started with posix_spawn the first time a text is to be tried (a spawn copies
// nothing of the game, however large it has grown) and shared by every scene. A trial sends the
// text and waits for the verdict; the helper judges the time by the processor time it used, and
// the game only stops waiting after a far longer stretch of real time, for a helper that gets no
// processor at all. A helper that did not finish is gone: the next trial starts another.

#include "source/adv/compile/CompileMessages.h"

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace adv {

enum class CompileVerdict {
    Finished,  // compiled to the end, with or without errors: the game may compile it
    TooLong,   // the compiler ran past its processor time (or the wait ran past its backstop)
    Crashed,   // the compiler ended the helper
    NotRun,    // no helper could be started
};

struct CompileOutcome {
    CompileVerdict verdict = CompileVerdict::NotRun;
    std::string why;  // for NotRun: what could not be started, and why
    // False for a TooLong whose wait ran out before the helper's processor time did (a helper
    // stopped or starved by someone else): refused this time, but no verdict on the text.
    bool judged = true;
};

// A scene's sections in the order they were added, shared by the scene and the helper that
// holds them built.
using SceneSections = std::vector<ScriptSection>;

class CompileHelper {
public:
    // The helper program; null for the one beside the game's own executable (tests set theirs).
    static const char* ProgramPath;

    static CompileHelper& Instance();

    CompileHelper() = default;
    // Closes the socket, which ends the helper, and waits for it.
    ~CompileHelper();
    CompileHelper(const CompileHelper&) = delete;
    CompileHelper& operator=(const CompileHelper&) = delete;

    // Builds the scene's sections within `cpuSeconds` of the helper's processor time, waiting
    // `wallSeconds` at most.
    CompileOutcome TryScene(const std::shared_ptr<const SceneSections>& scene, double cpuSeconds, double wallSeconds);
    // Compiles a code string against the scene's sections (built first, at no limit of their
    // own, when the helper holds another scene's or was started again).
    CompileOutcome TryCode(const std::shared_ptr<const SceneSections>& scene, const std::string& code,
                           double cpuSeconds, double wallSeconds);
    // The helper's process, or -1 while none runs.
    pid_t Pid() const { return pid_; }

private:
    // Whether a helper runs, started now if none does; `why` says why none could be.
    bool Ready(std::string& why);
    bool Start(std::string& why);
    // Ends the helper (if it still runs) and waits for it; its exit status.
    int Stop();
    // Sends a request and reads the verdict; `endedByAnother` tells a helper ended mid-trial by
    // someone else's signal, which says nothing of the text.
    CompileOutcome Exchange(const std::string& message, double wallSeconds, bool& endedByAnother);
    CompileOutcome Load(const std::shared_ptr<const SceneSections>& scene, double cpuSeconds, double wallSeconds,
                        bool& endedByAnother);

    std::mutex mutex_;
    pid_t pid_ = -1;
    int socket_ = -1;
    // The scene whose module the helper holds built.
    std::shared_ptr<const SceneSections> loaded_;
};

}  // namespace adv
