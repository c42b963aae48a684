// Scripts that never give the frame back: a run that goes on without suspending is aborted and
// ends like a script error, and endless recursion stops at the call-depth limit.

#include "AdvTestSupport.h"

#include <string>

namespace {

using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

// A runaway is caught within a tenth of a second here; the game allows five.
constexpr double kShortLimit = 0.1;

constexpr const char* kExitNote = "\nvoid exit() { note('exit'); }\n";

TEST_F(AdvTest, ARunThatNeverSuspendsIsAbortedAndEndsLikeAScriptError) {
    adv::CScriptLoader::RunawayLimitSeconds = kShortLimit;
    const struct {
        const char* name;
        const char* script;
        int frames;  // until the scene is over
        Strings notes;
        const char* trace;
    } cases[] = {
        {"main loops at once", "void main() { while (true) {} }", 1, {"exit"}, "main: ran 0.1"},
        {"main loops after a frame", "void main() { note('1'); suspend(); for (;;); }", 2, {"1", "exit"},
         "main: ran 0.1"},
        {"main calls a looping function", "void Spin() { int n = 0; while (true) ++n; }\nvoid main() { Spin(); }", 1,
         {"exit"}, "main: ran 0.1"},
        // Like an exception in it, a runaway asynchronous execution ends only itself.
        {"an asynchronous execution loops",
         "void main() { RegisterAsyncExecute('while (true) {}'); suspend(); note('main goes on'); }", 2,
         {"main goes on", "exit"}, "async execution: ran 0.1"},
        {"exit loops", "void main() { note('main'); }\nvoid exit() { note('exit'); while (true) {} }", 1,
         {"main", "exit"}, "exit: ran 0.1"},
    };
    for (const auto& c : cases) {
        Notes().clear();
        StartKit();
        const bool ownExit = std::string(c.script).find("void exit()") != std::string::npos;
        WriteScript("test.as", std::string(c.script) + (ownExit ? "" : kExitNote));
        auto host = MakeHost();
        ASSERT_EQ(host->LoadScript("test.as"), 0);
        ASSERT_GE(host->Build(), 0) << c.name << Traces();
        EXPECT_EQ(FramesUntilOver(*host), c.frames) << c.name;
        host.reset();
        EXPECT_EQ(Notes(), c.notes) << c.name;
        EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.name << "\n" << Traces();
    }
}

TEST_F(AdvTest, ALoopingGlobalInitialiserIsAbortedAndTheBuildReportsIt) {
    adv::CScriptLoader::RunawayLimitSeconds = kShortLimit;
    StartKit();
    WriteScript("test.as", "int Spin() { while (true) {} return 1; }\nint spun = Spin();\nvoid main() { note('main'); }\n");
    auto host = MakeHost();
    ASSERT_EQ(host->LoadScript("test.as"), 0);
    EXPECT_LT(host->Build(), 0);
    EXPECT_NE(Traces().find("build: ran 0.1"), std::string::npos) << Traces();
    // As after an initialiser that throws, the script runs on without that variable's value.
    EXPECT_EQ(FramesUntilOver(*host), 1);
    EXPECT_EQ(Notes(), Strings{"main"});
}

TEST_F(AdvTest, EndlessRecursionStopsAtTheCallDepthLimitWhileDeepLegalCallsRun) {
    // The clock must not be what stops the recursion here.
    adv::CScriptLoader::RunawayLimitSeconds = 600.0;
    StartKit();
    auto host = LoadHost(R"AS(
        int Depth(int n) { return n == 0 ? 0 : 1 + Depth(n - 1); }
        void Forever(int n) { Forever(n + 1); }
        void main() {
            note('' + Depth(3000));
            suspend();
            Forever(0);
            note('never');
        }
    )AS");
    EXPECT_EQ(FramesUntilOver(*host), 2);
    EXPECT_EQ(Notes(), Strings{"3000"});
    EXPECT_NE(Traces().find("main: Stack overflow"), std::string::npos) << Traces();
}

}  // namespace
