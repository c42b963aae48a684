// The compile guard: a scene's scripts and each code string are tried in the compile helper
// before the game compiles them. The helper is judged by the processor time it used, ends with
// the game, holds nothing of the game's and leaves no core file; a text is tried once per game;
// without a helper nothing is compiled untried.

#include "AdvTestSupport.h"

#include "source/adv/compile/CompileHelper.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

const std::string kNestedBrackets = std::string(20000, '(') + "1" + std::string(20000, ')');

class CompileGuardTest : public AdvTest {
protected:
    void SetUp() override {
        AdvTest::SetUp();
        StartKit();
    }

    // Plays a scene to its end, as the story task does whether its build succeeds or not; its
    // notes.
    Strings Play(const std::string& script) {
        Notes().clear();
        WriteScript("test.as", script);
        auto host = MakeHost();
        EXPECT_EQ(host->LoadScript("test.as"), 0);
        host->Build();
        EXPECT_GE(FramesUntilOver(*host), 1);
        host.reset();
        return Notes();
    }

    // Ends the running helper, if one runs, and waits until it is dead.
    static void KillHelper() {
        const pid_t helper = adv::CompileHelper::Instance().Pid();
        if (helper <= 0) return;
        ::kill(helper, SIGKILL);
        const std::string stat = "/proc/" + std::to_string(helper) + "/stat";
        for (;;) {
            std::ifstream in(stat);
            std::string pid, name, state;
            if (!(in >> pid >> name >> state) || state == "Z") return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The running helper, started by a scene of its own when none runs.
    pid_t RunningHelper(const std::string& tag) {
        if (adv::CompileHelper::Instance().Pid() < 0) Play("void main() {} // " + tag + "\n");
        return adv::CompileHelper::Instance().Pid();
    }
};

TEST_F(CompileGuardTest, TheGameAllowsFiveSecondsOfProcessorTime) {
    EXPECT_EQ(adv::CScriptLoader::CompileLimitSeconds, 5.0);
}

// The helper stopped for longer than the limit, as a loaded machine may keep it from the
// processor, still finishes its trial: only the processor time it used counts.
TEST_F(CompileGuardTest, ATrialStarvedOfProcessorTimeIsNotRefused) {
    adv::CScriptLoader::CompileLimitSeconds = 0.3;
    for (int start = 0; start < 10; ++start) {
        const std::string tag = std::to_string(start);
        const pid_t helper = RunningHelper("starved " + tag);
        ASSERT_GT(helper, 0);
        ASSERT_EQ(::kill(helper, SIGSTOP), 0);
        std::thread resume([helper] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            ::kill(helper, SIGCONT);
        });
        const Strings notes = Play("void main() { note('played " + tag + "'); }\n");
        resume.join();
        EXPECT_EQ(notes, Strings{"played " + tag}) << Traces();
    }
    EXPECT_EQ(Traces().find("refused"), std::string::npos) << Traces();
}

// A helper stopped by someone else for longer than the game waits: the scene is refused this
// time, but that is no verdict on its text, which plays once the helper runs again.
TEST_F(CompileGuardTest, AHelperStoppedPastTheWaitIsNoVerdict) {
    adv::CScriptLoader::CompileLimitSeconds = 0.3;
    const pid_t helper = RunningHelper("stopped past the wait");
    ASSERT_GT(helper, 0);
    ASSERT_EQ(::kill(helper, SIGSTOP), 0);
    const std::string scene = "void main() { note('played'); } // stopped past the wait\n";
    EXPECT_EQ(Play(scene), Strings{});
    EXPECT_NE(Traces().find("build: the compiler gave no verdict on the scene's scripts before the game stopped "
                            "waiting; refused this time"),
              std::string::npos)
        << Traces();
    EXPECT_EQ(Play(scene), Strings{"played"}) << Traces();
}

// The helper ended mid-trial by someone else's signal (a kill, a hang-up, an interrupt from the
// terminal) says nothing of the text: the trial is made again in a new helper, and a valid scene
// and code string run.
TEST_F(CompileGuardTest, AHelperEndedBySomeoneElseMidTrialIsNoVerdict) {
    // Stops the helper now and ends it by `signal` a little later, while the game waits for it.
    const auto endLater = [](pid_t helper, int signal) {
        EXPECT_EQ(::kill(helper, SIGSTOP), 0);
        return std::thread([helper, signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(helper, signal);
            ::kill(helper, SIGCONT);
        });
    };
    for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
        const std::string tag = std::to_string(signal);
        SCOPED_TRACE(tag);
        const pid_t helper = RunningHelper("ended by another " + tag);
        ASSERT_GT(helper, 0);
        std::thread end = endLater(helper, signal);
        const Strings notes = Play("void main() { note('played " + tag + "'); }\n");
        end.join();
        EXPECT_EQ(notes, Strings{"played " + tag}) << Traces();
    }
    Notes().clear();
    auto host = LoadHost("void main() { RegisterAsyncExecute('note(\"code ran\");'); suspend(); note('main goes on'); }"
                         " // code ended by another\n");
    ASSERT_FALSE(Frame(*host));
    const pid_t helper = adv::CompileHelper::Instance().Pid();
    ASSERT_GT(helper, 0);
    std::thread end = endLater(helper, SIGKILL);
    FramesUntilOver(*host);
    end.join();
    EXPECT_EQ(Notes(), (Strings{"code ran", "main goes on"})) << Traces();
    EXPECT_EQ(Traces().find("refused"), std::string::npos) << Traces();
}

// The helper holds its socket and /dev/null as its standard streams: not the game's lock file,
// window or sound device, nor the test's captured output.
TEST_F(CompileGuardTest, TheHelperHoldsOnlyItsSocket) {
    const pid_t helper = RunningHelper("descriptors");
    ASSERT_GT(helper, 0);
    const std::filesystem::path fds = "/proc/" + std::to_string(helper) + "/fd";
    std::vector<std::string> held;
    for (const auto& entry : std::filesystem::directory_iterator(fds)) {
        const std::string fd = entry.path().filename().string();
        const std::string target = std::filesystem::read_symlink(entry.path()).string();
        held.push_back(fd + " " + (target.rfind("socket:", 0) == 0 ? "socket" : target));
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (Strings{"0 /dev/null", "1 /dev/null", "2 /dev/null", "3 socket"}));
}

// A text that ends the compiler is refused, and the same text again is refused from what the
// first trial found: with no helper to be had the second time, it is still the compiler's failure
// that the trace names.
TEST_F(CompileGuardTest, ATextIsTriedOncePerGame) {
    const std::string crashing = "void main() { int a = " + kNestedBrackets + "; note('built'); } // once\n";
    for (const char* program : {SORNEL_COMPILE_HELPER, "/nonexistent/sornel-compile-trial"}) {
        adv::CompileHelper::ProgramPath = program;
        const std::size_t seen = Traces().size();
        EXPECT_EQ(Play(crashing), Strings{});
        EXPECT_NE(Traces().find("build: the compiler failed on the scene's scripts; refused", seen), std::string::npos)
            << Traces();
    }
    adv::CompileHelper::ProgramPath = SORNEL_COMPILE_HELPER;
    EXPECT_EQ(Play("void main() { note('next'); }\n"), Strings{"next"});
}

// A code string's verdict holds only in the scene it was compiled against: its names may be
// undeclared in one scene, which the compiler reports at once, and declared in another, where a
// long chain of them keeps it busy past any frame. So in another scene the same code string is
// tried again; here no helper is to be had then, and it is refused untried.
TEST_F(CompileGuardTest, ACodeStringIsTriedAgainInAnotherScene) {
    const std::string code = "RegisterAsyncExecute('a = a == 1 ? 2 : 3; note(\"ran \" + a);'); suspend(); ";
    EXPECT_EQ(Play("void main() { " + code + "note('a undeclared'); }\n"), Strings{"a undeclared"});
    Notes().clear();
    auto host = LoadHost("int a = 1; void main() { " + code + "note('a declared'); }\n");
    ASSERT_FALSE(Frame(*host));
    adv::CompileHelper::ProgramPath = "/nonexistent/sornel-compile-trial";
    KillHelper();
    const std::size_t seen = Traces().size();
    FramesUntilOver(*host);
    adv::CompileHelper::ProgramPath = SORNEL_COMPILE_HELPER;
    EXPECT_EQ(Notes(), Strings{"a declared"});
    EXPECT_NE(Traces().find("a code string refused untried", seen), std::string::npos) << Traces();
}

// The compiler ended by a text writes no core file, even where core files are on.
TEST_F(CompileGuardTest, ATextThatEndsTheCompilerLeavesNoCoreFile) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
    const rlimit on{before.rlim_max, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &on), 0);
    KillHelper();  // the next helper inherits the limit
    EXPECT_EQ(Play("void main() { int a = " + kNestedBrackets + "; note('built'); } // core\n"), Strings{});
    ::setrlimit(RLIMIT_CORE, &before);
    EXPECT_NE(Traces().find("build: the compiler failed on the scene's scripts; refused"), std::string::npos)
        << Traces();
    const std::filesystem::path helperFolder = std::filesystem::path(SORNEL_COMPILE_HELPER).parent_path();
    for (const std::filesystem::path& folder : {std::filesystem::current_path(), helperFolder}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_NE(entry.path().filename().string().rfind("core", 0), 0u) << entry.path();
        }
    }
}

// No helper can be started: the scene's scripts and a code string are refused untried, named in
// the trace, and the story goes on.
TEST_F(CompileGuardTest, WithoutAHelperNothingIsCompiledUntried) {
    struct Case {
        const char* name;
        const char* program;
        const char* why;
    };
    const Case cases[] = {
        {"missing", "/nonexistent/sornel-compile-trial",
         "the compile helper '/nonexistent/sornel-compile-trial' could not be started (No such file or directory)"},
        {"not a program", "/", "the compile helper '/' could not be started (Permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string valid = "void main() { RegisterAsyncExecute('note(\"ran " + std::string(c.name) +
                                  "\");'); suspend(); note('main goes on'); }\n";
        adv::CompileHelper::ProgramPath = c.program;
        KillHelper();
        const std::size_t seen = Traces().size();
        EXPECT_EQ(Play("void main() { int a = " + kNestedBrackets + "; note('built'); } // " + c.name + "\n"),
                  Strings{});
        EXPECT_NE(Traces().find(std::string("build: ") + c.why + "; the scene's scripts refused untried", seen),
                  std::string::npos)
            << Traces();
        EXPECT_EQ(Play(valid), Strings{}) << "a scene's scripts untried are not compiled";
        adv::CompileHelper::ProgramPath = SORNEL_COMPILE_HELPER;
    }
    // A code string no helper can try is refused; its scene goes on.
    Play("void main() { note('scene known'); } // tried\n");
    const std::string withCode = "void main() { RegisterAsyncExecute('note(\"code ran\");'); suspend(); "
                                 "note('main goes on'); } // code untried\n";
    {
        Notes().clear();
        auto host = LoadHost(withCode);
        adv::CompileHelper::ProgramPath = "/nonexistent/sornel-compile-trial";
        KillHelper();
        const std::size_t seen = Traces().size();
        EXPECT_EQ(FramesUntilOver(*host), 2);
        EXPECT_EQ(Notes(), Strings{"main goes on"});
        EXPECT_NE(Traces().find("async execution: the compile helper '/nonexistent/sornel-compile-trial' could not be "
                                "started (No such file or directory); a code string refused untried",
                                seen),
                  std::string::npos)
            << Traces();
        adv::CompileHelper::ProgramPath = SORNEL_COMPILE_HELPER;
    }
    EXPECT_EQ(Play("void main() { note('next'); }\n"), Strings{"next"});
}

// Code strings that keep the compiler busy and then fail: each trial gets at most half of what is
// left of the frame (the game's own compile follows it), so the frame ends within its limit, and
// the trace blames the code strings' compile, not main.
TEST_F(CompileGuardTest, SlowFailingCodeStringsEndTheFrameWithinItsLimit) {
    constexpr double kLimit = 2.0;
    adv::CScriptLoader::RunawayLimitSeconds = kLimit;
    adv::CScriptLoader::CompileLimitSeconds = kLimit;
    Notes().clear();
    auto host = LoadHost("void main() {\n"
                         "    for (int i = 0; i < 5; ++i) {\n"
                         "        string code = 'int a = ' + i + '; a = ';\n"
                         "        for (int n = 0; n < 250; ++n) code += 'a == 1 ? 2 : ';\n"
                         "        RegisterAsyncExecute(code + '3; nothing(); note(\"ran\");');\n"
                         "    }\n"
                         "    suspend();\n"
                         "    note('main goes on');\n"
                         "}\n");
    ASSERT_FALSE(Frame(*host));
    const auto start = std::chrono::steady_clock::now();
    Frame(*host);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0 * kLimit) << Traces();
    host.reset();
    EXPECT_EQ(std::count(Notes().begin(), Notes().end(), "ran"), 0);
    EXPECT_NE(Traces().find("a code string"), std::string::npos) << Traces();
    EXPECT_EQ(Traces().find("main: ran"), std::string::npos) << Traces();
}

}  // namespace
