// Scripts that never give the frame back: a run that goes on without suspending, or that piles
// up memory, is aborted and ends like a script error, and endless recursion stops at the
// call-depth limit.

#include "AdvTestSupport.h"

#include "source/adv/RunHeap.h"
#include "source/adv/RunawayGuard.h"
#include "source/adv/ScriptMemory.h"

#include <sys/resource.h>

#include <algorithm>
#include <string>

namespace {

using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

// A runaway is caught within a tenth of a second here; the game allows five.
constexpr double kShortLimit = 0.1;

constexpr const char* kExitNote = "\nvoid exit() { note('exit'); }\n";

// A script that runs away: the frames its scene lasts, the notes it leaves and the trace that
// tells why it ended.
struct RunawayCase {
    const char* name;
    const char* script;
    int frames;  // until the scene is over
    Strings notes;
    const char* trace;
};

class RunawayTest : public AdvTest {
protected:
    // Plays the case's scene to its end; a script without its own exit gets one that notes "exit".
    void ExpectEnds(const RunawayCase& c) {
        Notes().clear();
        StartKit();
        const bool ownExit = std::string(c.script).find("void exit()") != std::string::npos;
        auto host = LoadHost(std::string(c.script) + (ownExit ? "" : kExitNote));
        EXPECT_EQ(FramesUntilOver(*host), c.frames) << c.name;
        host.reset();
        EXPECT_EQ(Notes(), c.notes) << c.name;
        EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.name << "\n" << Traces();
    }
};

TEST_F(RunawayTest, ARunThatNeverSuspendsIsAbortedAndEndsLikeAScriptError) {
    adv::CScriptLoader::RunawayLimitSeconds = kShortLimit;
    const RunawayCase cases[] = {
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
    for (const auto& c : cases) ExpectEnds(c);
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
        SCOPED_TRACE(c.name);
        auto host = LoadHost(c.script);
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

// Should native allocations go unbounded again, a growing string must fail the test rather than
// take the machine's memory: the address space (or, under the address sanitizer, which needs a
// vast one, the largest single allocation) is capped while it runs.
#if defined(__SANITIZE_ADDRESS__)
#define SORNEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORNEL_ASAN 1
#endif
#endif

#ifdef SORNEL_ASAN
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }  // NOLINT
#endif

class AddressSpaceCap {
public:
    AddressSpaceCap() {
#ifndef SORNEL_ASAN
        if (::getrlimit(RLIMIT_AS, &old_) != 0) return;
        rlimit capped = old_;
        capped.rlim_cur = std::min<rlim_t>(old_.rlim_cur, rlim_t{4} << 30);
        set_ = ::setrlimit(RLIMIT_AS, &capped) == 0;
#endif
    }
    ~AddressSpaceCap() {
        if (set_) ::setrlimit(RLIMIT_AS, &old_);
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    rlimit old_{};
    bool set_ = false;
};

TEST_F(RunawayTest, AScriptThatMakesNativeCodeAllocateWithoutBoundEndsItsSceneAndTheNextSceneRuns) {
    // A string keeps its characters outside the script engines' memory; only the bound on what
    // one run allocates may stop these, not the clock or the engines' budget.
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::RunHeap::Bound = std::size_t{1} << 20;
    const AddressSpaceCap cap;
    const RunawayCase cases[] = {
        // One statement doubles the string: memory runs out long before the clock could stop it.
        {"main doubles a string", "void main() { string s = 'ab'; while (true) s += s; }", 1, {"exit"},
         "main: one run allocated more than 1 MiB; aborted"},
        {"an asynchronous execution doubles a string",
         "void main() { RegisterAsyncExecute('string s = \"ab\"; while (true) s += s;'); suspend(); "
         "note('main goes on'); }",
         2, {"main goes on", "exit"}, "async execution: one run allocated more than 1 MiB; aborted"},
        {"main grows a global string by small appends", "string g;\nvoid main() { while (true) g += 'x'; }", 1,
         {"exit"}, "main: one run allocated more than 1 MiB; aborted"},
        // The refusal reaches the script as an exception; catching it does not let the run go on.
        {"main catches the refusal", "void main() { string s = 'ab'; while (true) { try { s += s; } catch {} } }",
         1, {"exit"}, "main: one run allocated more than 1 MiB; aborted"},
    };
    for (const auto& c : cases) {
        ExpectEnds(c);
        auto next = LoadHost("void main() { note('next'); string s = 'ab'; for (int i = 0; i < 10; ++i) s += s; }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << c.name;
        EXPECT_EQ(Notes().back(), "next") << c.name;
    }
}

// Crossing the bound ends the run at its next statement without refusing anything: game code
// that a script calls (a sprite's load, a destructor building a key) is not written for a
// refusal, and one there ended the game. Only what goes past half the bound again is refused,
// and a refusal ends the run too.
TEST(RunawayGuard, AnAllocationPastTheBoundEndsTheRunAndOnlyOnePastTheSlackIsRefused) {
    const std::size_t bound = adv::RunHeap::Bound;
    adv::RunHeap::Bound = 1000;
    adv::RunawayGuard crossing;
    EXPECT_TRUE(crossing.ChargeAllocation(900));
    EXPECT_FALSE(crossing.Tripped());
    EXPECT_TRUE(crossing.ChargeAllocation(200));
    EXPECT_EQ(crossing.LatestTrip(), adv::RunawayGuard::Trip::Allocation);
    EXPECT_TRUE(crossing.ChargeAllocation(400));  // 1500: the slack is used up
    EXPECT_FALSE(crossing.ChargeAllocation(1));

    adv::RunawayGuard huge;
    EXPECT_FALSE(huge.ChargeAllocation(1501));
    EXPECT_EQ(huge.LatestTrip(), adv::RunawayGuard::Trip::Allocation);
    EXPECT_TRUE(huge.ChargeAllocation(1500)) << "a refused request is not charged";
    adv::RunHeap::Bound = bound;
}

TEST_F(AdvTest, AGlobalInitialiserThatGrowsAStringWithoutBoundFailsTheBuild) {
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::RunHeap::Bound = std::size_t{1} << 20;
    const AddressSpaceCap cap;
    StartKit();
    WriteScript("test.as", "string Grow() { string s = 'ab'; while (true) s += s; return s; }\n"
                           "string grown = Grow();\nvoid main() { note('main'); }\n");
    auto host = MakeHost();
    ASSERT_EQ(host->LoadScript("test.as"), 0);
    EXPECT_LT(host->Build(), 0);
    EXPECT_NE(Traces().find("build: one run allocated more than 1 MiB; aborted"), std::string::npos) << Traces();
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
