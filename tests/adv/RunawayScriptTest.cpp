// Scripts that never give the frame back: a run that goes on without suspending, or that piles
// up memory, is aborted and ends like a script error, and endless recursion stops at the
// call-depth limit.

#include "AdvTestSupport.h"

#include "source/adv/ScriptMemory.h"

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

TEST_F(AdvTest, AScriptThatPilesUpMemoryEndsItsSceneAndTheNextSceneRuns) {
    // Only the memory budget may stop these: the clock would take a minute.
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::ScriptMemory::Budget = std::size_t{4} << 20;
    const struct {
        const char* name;
        const char* script;
        int frames;  // until the scene is over
        const char* trace;
    } cases[] = {
        // Once they are freed, the links of a long chain would go one per collector pass.
        {"a chain of objects",
         "class Node { Node@ next; }\n"
         "void main() { Node@ head; while (true) { Node n; @n.next = head; @head = n; } }",
         1, "main: scripts held more than 4 MiB; aborted"},
        {"a chain through arrays",
         "class Node { array<Node@> next; }\n"
         "void main() { Node@ head; while (true) { Node n; n.next.insertLast(head); @head = n; } }",
         1, "main: scripts held more than 4 MiB; aborted"},
        {"a chain through any",
         "class Node { any next; }\n"
         "void main() { Node@ head; while (true) { Node n; n.next.store(@head); @head = n; } }",
         1, "main: scripts held more than 4 MiB; aborted"},
        // What it holds stays held, so main meets the budget too as it resumes.
        {"an asynchronous execution growing a global chain",
         "class Node { Node@ next; }\nNode@ head;\n"
         "void main() {\n"
         "    RegisterAsyncExecute('while (true) { Node n; @n.next = head; @head = n; }');\n"
         "    while (true) suspend();\n"
         "}",
         2, "async execution: scripts held more than 4 MiB; aborted"},
        {"one array larger than the budget", "void main() { array<int> a(100000000); }", 1, "main: Out of memory"},
    };
    const std::size_t idle = adv::ScriptMemory::InUse();
    for (const auto& c : cases) {
        Notes().clear();
        StartKit();
        WriteScript("test.as", c.script);
        auto host = MakeHost();
        ASSERT_EQ(host->LoadScript("test.as"), 0);
        ASSERT_GE(host->Build(), 0) << c.name << Traces();
        EXPECT_EQ(FramesUntilOver(*host), c.frames) << c.name;
        host.reset();
        EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.name << "\n" << Traces();
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
        // The game goes on: the next scene runs as ever.
        auto next = LoadHost("void main() { note('next'); }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << c.name;
        EXPECT_EQ(Notes(), Strings{"next"}) << c.name;
    }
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
