// Scripts that never give the frame back: a run that goes on without suspending, or that piles
// up memory, is aborted and ends like a script error, and endless recursion stops at the
// call-depth limit.

#include "AddressSpaceCap.h"
#include "AdvTestSupport.h"

#include "source/adv/memory/RunHeap.h"
#include "source/adv/runaway/RunawayGuard.h"
#include "source/adv/memory/ScriptMemory.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using advtest::AddressSpaceCap;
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
    // The most the scene held at once.
    std::size_t ExpectEnds(const RunawayCase& c) {
        Notes().clear();
        StartKit();
        const bool ownExit = std::string(c.script).find("void exit()") != std::string::npos;
        auto host = LoadHost(std::string(c.script) + (ownExit ? "" : kExitNote));
        EXPECT_EQ(FramesUntilOver(*host), c.frames) << c.name;
        const std::size_t peak = host->PeakHeld();
        host.reset();
        EXPECT_EQ(Notes(), c.notes) << c.name;
        EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.name << "\n" << Traces();
        return peak;
    }
    // The game goes on after a runaway: the next scene runs from its first statement.
    void ExpectNextSceneRuns(const char* name) {
        Notes().clear();
        auto next = LoadHost("void main() { note('next'); }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << name;
        EXPECT_EQ(Notes(), Strings{"next"}) << name;
    }
};

TEST_F(RunawayTest, ARunThatNeverSuspendsIsAbortedAndEndsLikeAScriptError) {
    adv::CScriptLoader::RunawayLimitSeconds = kShortLimit;
    // The time a trace names is a tenth of a second and what a loaded machine adds to it.
    const RunawayCase cases[] = {
        // The scene's exit runs in the same frame, which has no time left for it.
        {"main loops at once", "void main() { while (true) {} }", 1, {}, "main: ran "},
        {"main loops after a frame", "void main() { note('1'); suspend(); for (;;); }", 2, {"1"}, "main: ran "},
        {"main calls a looping function", "void Spin() { int n = 0; while (true) ++n; }\nvoid main() { Spin(); }", 1,
         {}, "main: ran "},
        // Everything the scene runs in a frame shares one deadline: an asynchronous execution
        // that passes it ends the scene before main runs again.
        {"an asynchronous execution loops",
         "void main() { RegisterAsyncExecute('while (true) {}'); suspend(); note('main goes on'); }", 2, {},
         "async execution: ran "},
        {"exit loops", "void main() { note('main'); }\nvoid exit() { note('exit'); while (true) {} }", 1,
         {"main", "exit"}, "exit: ran "},
    };
    for (const auto& c : cases) ExpectEnds(c);
}

// Ten asynchronous executions spinning share the frame's one deadline: the first spins it away
// (or its compile trial does, on a loaded machine), and the scene ends before another starts.
TEST_F(RunawayTest, AsynchronousExecutionsShareTheFramesDeadline) {
    adv::CScriptLoader::RunawayLimitSeconds = 1.0;
    Notes().clear();
    StartKit();
    auto host = LoadHost("void main() { for (int i = 0; i < 10; ++i) RegisterAsyncExecute('note(\"spins\"); while (true) {}');\n"
                         "suspend(); note('main goes on'); }" + std::string(kExitNote));
    EXPECT_EQ(FramesUntilOver(*host), 2);
    host.reset();
    EXPECT_LE(std::count(Notes().begin(), Notes().end(), "spins"), 1) << Traces();
    EXPECT_EQ(std::count(Notes().begin(), Notes().end(), "main goes on"), 0) << Traces();
    EXPECT_NE(Traces().find("async execution: ran "), std::string::npos) << Traces();
    ExpectNextSceneRuns("ten spinning");
}

// A scene's end (exit, then the destructors of what it held) runs within the deadline of its last
// frame, main's runs included; a scene ended outside a frame (skipped, or its task gone) has one
// deadline of its own for the whole of its end. Each run the deadline cuts short is traced.
TEST_F(RunawayTest, TheScenesEndSharesOneDeadline) {
    constexpr double kLimit = 1.0;
    constexpr const char* kSpinningEnd = "class Spin { ~Spin() { while (true) {} } }\nSpin spin;\n"
                                         "void exit() { note('exit'); while (true) {} }\n";
    const struct {
        const char* name;
        const char* main;
        bool inAFrame;  // the scene ends in its last frame, else by the host's destruction
        Strings notes;
        Strings traces;
    } cases[] = {
        {"main, exit and the destructors spin in the last frame", "void main() { while (true) {} }", true, {},
         {"main: ran ", "exit: ran ", "scene end: ran "}},
        {"exit and the destructors spin in the last frame", "void main() { note('main'); }", true,
         {"main", "exit"}, {"exit: ran ", "scene end: ran "}},
        {"exit and the destructors spin as a suspended scene is dropped", "void main() { suspend(); for (;;); }", false,
         {"exit"}, {"exit: ran ", "scene end: ran "}},
    };
    for (const auto& c : cases) {
        adv::CScriptLoader::RunawayLimitSeconds = kLimit;
        Notes().clear();
        StartKit();
        const std::size_t tracedBefore = Traces().size();
        auto host = LoadHost(std::string(c.main) + "\n" + kSpinningEnd);
        if (!c.inAFrame) {
            EXPECT_FALSE(host->Update()) << c.name;
        }
        const auto start = std::chrono::steady_clock::now();
        if (c.inAFrame) {
            EXPECT_TRUE(host->Update()) << c.name;
        } else {
            host.reset();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        host.reset();
        // Three limits each, or two, before they shared one.
        EXPECT_LT(took.count(), 1.75 * kLimit) << c.name;
        EXPECT_EQ(Notes(), c.notes) << c.name;
        const std::string traces = Traces().substr(tracedBefore);
        for (const std::string& trace : c.traces) {
            EXPECT_NE(traces.find(trace), std::string::npos) << c.name << "\n" << traces;
        }
        ExpectNextSceneRuns(c.name);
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
        // Like any runaway asynchronous execution it ends the scene.
        {"an asynchronous execution growing a global chain",
         "class Node { Node@ next; }\nNode@ head;\n"
         "void main() {\n"
         "    RegisterAsyncExecute('while (true) { Node n; @n.next = head; @head = n; }');\n"
         "    for (int f = 0; f < 3; ++f) suspend();\n"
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

#ifdef SORNEL_ASAN
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }  // NOLINT
#endif

TEST_F(RunawayTest, AScriptThatMakesNativeCodeAllocateWithoutBoundEndsItsSceneAndTheNextSceneRuns) {
    // A string keeps its characters outside the script engines' memory; only the bound on what
    // one run allocates may stop these, not the clock or the engines' budget.
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::RunHeap::Bound = std::size_t{1} << 20;
    const AddressSpaceCap cap;
    const RunawayCase cases[] = {
        // One statement doubles the string: memory runs out long before the clock could stop it.
        {"main doubles a string", "void main() { string s = 'ab'; while (true) s += s; }", 1, {"exit"},
         "main: the scene held more than 1 MiB; aborted"},
        {"an asynchronous execution doubles a string",
         "void main() { RegisterAsyncExecute('string s = \"ab\"; while (true) s += s;'); suspend(); "
         "note('main goes on'); }",
         2, {"exit"}, "async execution: the scene held more than 1 MiB; aborted"},
        // One string grown at once far past the bound never reaches the heap.
        {"main grows a string at once", "void main() { string s = 'ab'; s.resize(1500000000); note('grown'); }", 1,
         {"exit"}, "main: the scene held more than 1 MiB; aborted"},
        {"main grows a global string by small appends", "string g;\nvoid main() { while (true) g += 'x'; }", 1,
         {"exit"}, "main: the scene held more than 1 MiB; aborted"},
        // The refusal reaches the script as an exception; catching it does not let the run go on.
        {"main catches the refusal", "void main() { string s = 'ab'; while (true) { try { s += s; } catch {} } }",
         1, {"exit"}, "main: the scene held more than 1 MiB; aborted"},
        // A method that returns a new string builds it in the engine's return slot: it is never
        // refused, the run ends at the next statement.
        {"main doubles a string by value", "void main() { string s = 'ab'; while (true) s = s + s; }", 1, {"exit"},
         "main: the scene held more than 1 MiB; aborted"},
        {"main doubles a string through substr", "void main() { string s = 'ab'; while (true) s = s.substr(0) + s; }",
         1, {"exit"}, "main: the scene held more than 1 MiB; aborted"},
        {"main assigns a doubled temporary on",
         "void main() { string s = 'ab'; string t; while (true) { t = s + s; s = t; } }", 1, {"exit"},
         "main: the scene held more than 1 MiB; aborted"},
        // Nor is split, which returns a new array: it asks for room before it makes one, and a
        // split past the bound is an exception. Each part is too long to be kept inside its string.
        {"main splits a long text past the bound",
         "void main() { string s; for (int i = 0; i < 25000; ++i) s += 'seventeen chars..,';\n"
         "array<string>@ parts = s.split(','); note('split ' + parts.length()); }",
         1, {"exit"}, "main: split: the result would take more memory than the scene has left"},
    };
    const std::size_t idle = adv::ScriptMemory::InUse();
    for (const auto& c : cases) {
        // What one statement past the bound makes (a string twice the bound, built by value) is
        // all a scene ever reaches: a refusal keeps a string grown at once far below it.
        EXPECT_LE(ExpectEnds(c), 4 * adv::RunHeap::Bound) << c.name;
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
        auto next = LoadHost("void main() { note('next'); string s = 'ab'; for (int i = 0; i < 10; ++i) s += s; }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << c.name;
        EXPECT_EQ(Notes().back(), "next") << c.name;
    }
}

// A string grown in place past the scene's room is refused before its block is made: the scene
// never holds more than the bound, however little past the room the growth reaches.
TEST_F(RunawayTest, AStringGrownInPlacePastTheRoomIsRefusedBeforeItIsMade) {
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::RunHeap::Bound = std::size_t{1} << 20;
    // `half` holds half the bound, leaving half of it as the room; each growth asks for 1.2 to
    // 1.3 times the room.
    const std::string half = "string half; void main() { half.resize(1 << 19); ";
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"resize from nothing", "void main() { string s; s.resize(1300000); note('grown'); }"},
        {"resize beside half the bound", half + "string s; s.resize(640000); note('grown'); }"},
        // The string doubles while its old block is held: the new block is 1.25 times the room left.
        {"append beside half the bound", half + "string s; s.resize(201649); s += s; note('grown'); }"},
        {"insert beside half the bound", half + "string s; s.resize(201649); s.insert(0, s); note('grown'); }"},
    };
    for (const auto& c : cases) {
        const RunawayCase run{c.name, c.script.c_str(), 1, {"exit"}, "main: the scene held more than 1 MiB; aborted"};
        EXPECT_LE(ExpectEnds(run), adv::RunHeap::Bound) << c.name;
    }
}

// A block is credited to the scene it was charged to, whichever thread frees it and whenever:
// a cache entry made by one scene and freed in the next, or after the scene, touches no other.
TEST(RunHeap, AFreeIsCreditedToTheSceneThatAllocatedTheBlockAndNoOther) {
    adv::RunawayGuard first;
    // Called by name, so that the compiler cannot leave the blocks out.
    void* kept = nullptr;
    void* sent = nullptr;
    {
        const adv::RunawayGuard::Run run(first, 60.0);
        kept = ::operator new(1000);
        sent = ::operator new(3000);
    }
    EXPECT_EQ(adv::RunHeap::Held(first.HeapAccount()), 4000u);
    std::thread([sent] { ::operator delete(sent); }).join();
    EXPECT_EQ(adv::RunHeap::Held(first.HeapAccount()), 1000u);
    adv::RunawayGuard second;
    {
        const adv::RunawayGuard::Run run(second, 60.0);
        ::operator delete(kept);
    }
    EXPECT_EQ(adv::RunHeap::Held(first.HeapAccount()), 0u);
    EXPECT_EQ(adv::RunHeap::Held(second.HeapAccount()), 0u);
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
    EXPECT_NE(Traces().find("build: the scene held more than 1 MiB; aborted"), std::string::npos) << Traces();
    EXPECT_EQ(FramesUntilOver(*host), 1);
    EXPECT_EQ(Notes(), Strings{"main"});
}

// A string of n copies of one character, as script source.
std::string Repeated(std::size_t n, char c) {
    return "'" + std::string(n, c) + "'";
}

// A refusal unwinds game code that is not written for one: a sprite's release builds its cache
// key on the heap, and a refusal there ended the game. Whatever the script is stopped by, the
// sprite goes quietly and the game goes on.
TEST_F(RunawayTest, ASpriteReleasedWhileARunawayUnwindsDoesNotEndTheGame) {
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::RunHeap::Bound = std::size_t{1} << 20;
    const AddressSpaceCap cap;
    const std::string name = Repeated(3000, 'n');
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"an array built past the bound", "array<string> a(1000, " + Repeated(2000, 'a') + ");"},
        {"a string doubled past the bound", "string s = 'ab'; while (true) s += s;"},
    };
    // One kit for all the cases: the sprite manager arms its shutdown hook once per kit.
    StartKit();
    for (const auto& c : cases) {
        Notes().clear();
        auto host = LoadHost("void main() { try { sprite pic(" + name + ", 'x'); " + c.body +
                             " } catch { note('caught'); } note('after'); }\n");
        EXPECT_EQ(FramesUntilOver(*host), 1) << c.name;
        host.reset();
        EXPECT_NE(Traces().find("main: the scene held more than 1 MiB; aborted"), std::string::npos)
            << c.name << "\n" << Traces();
        EXPECT_EQ(std::find(Notes().begin(), Notes().end(), "after"), Notes().end()) << c.name;
        ExpectNextSceneRuns(c.name);
    }
}

// An array built from copies of a value makes native code allocate once per element; stopping
// that half way left the half-built array behind, its buffer counted against every later scene.
TEST_F(RunawayTest, AnArrayBuiltPastTheBoundLeavesNothingBehind) {
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::RunHeap::Bound = std::size_t{1} << 20;
    const AddressSpaceCap cap;
    const std::size_t idle = adv::ScriptMemory::InUse();
    const RunawayCase c{"an asynchronous execution builds a large array of strings",
                        "void main() { RegisterAsyncExecute('array<string> a(1040000, \"twenty characters...\"); "
                        "note(\"built\");'); suspend(); note('main goes on'); }",
                        2, {"exit"}, "async execution: the scene held more than 1 MiB; aborted"};
    ExpectEnds(c);
    EXPECT_EQ(adv::ScriptMemory::InUse(), idle);
    ExpectNextSceneRuns(c.name);
}

// What a scene holds is counted over all its frames, not afresh at each run: a scene that keeps
// a little more every frame ends as a runaway soon after it holds more than its bound.
TEST_F(RunawayTest, AScenePilingUpMemoryAcrossFramesEndsSoonAfterItsBound) {
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    adv::RunHeap::Bound = std::size_t{16} << 20;
    const AddressSpaceCap cap;
    StartKit();
    Notes().clear();
    auto host = LoadHost("array<string> kept;\n"
                         "void main() { while (true) { string s; s.resize(1048576); kept.insertLast(s); suspend(); } }\n");
    const int frames = FramesUntilOver(*host, 400);
    EXPECT_GE(frames, 8);
    EXPECT_LT(frames, 32) << "ended only past twice the bound";
    host.reset();
    EXPECT_NE(Traces().find("main: the scene held more than 16 MiB; aborted"), std::string::npos) << Traces();
    ExpectNextSceneRuns("piling");
}

// What a scene allocates and frees again is not held: heavy but finite scenes run to their end
// at the game's own bounds.
class HeavySceneTest : public RunawayTest {
protected:
    struct Case {
        const char* name;
        const char* script;
        int frames;
    };
    void ExpectRunsToItsEnd(const Case& c, int limit = 100) {
        Notes().clear();
        auto host = LoadHost(c.script);
        EXPECT_EQ(FramesUntilOver(*host, limit), c.frames) << c.name << "\n" << Traces();
        EXPECT_EQ(Notes(), Strings{"done"}) << c.name;
    }
    // Full-screen pictures: full.lag, and copies full0.lag to full39.lag, each its own texture.
    void WritePictures() {
        WriteSheet("full.lag", "full", 640, 480, 0xFF3060C0u);
        const std::filesystem::path textures = root_ / "data" / "texture";
        for (int i = 0; i < 40; ++i) {
            std::filesystem::copy_file(textures / "full.lag", textures / ("full" + std::to_string(i) + ".lag"));
        }
    }
    void SetUp() override {
        RunawayTest::SetUp();
        adv::CScriptLoader::RunawayLimitSeconds = 60.0;
        StartKit();
    }
};

TEST_F(HeavySceneTest, MuchMadeAndDroppedInOneFrameIsNotHeld) {
    WritePictures();
    const Case cases[] = {
        {"80 full-screen pictures loaded and released in one frame",
         "void main() { for (int i = 0; i < 80; ++i) { sprite s('full.lag', 'full'); s.RequestDraw(); } note('done'); }",
         1},
        {"3 million short string temporaries",
         "void main() { int n = 0; for (int i = 0; i < 3000000; ++i) { string t = 'a temporary of a few dozen bytes, "
         "no more: ' + i; n += t.length(); } note('done'); }",
         1},
    };
    for (const auto& c : cases) ExpectRunsToItsEnd(c);
}

TEST_F(HeavySceneTest, FortyFullScreenPicturesHeldOverFramesAndTheSceneAfterRunToTheirEnd) {
    WritePictures();
    const char* heavy =
        "void main() { array<sprite@> held; for (int i = 0; i < 40; ++i) { sprite s('full' + i + '.lag', 'full'); "
        "held.insertLast(s); } suspend(); suspend(); note('done'); }";
    // The second scene starts with the whole bound, whatever the first held.
    ExpectRunsToItsEnd({"40 full-screen pictures held at once", heavy, 3});
    ExpectRunsToItsEnd({"the same after a heavy scene", heavy, 3});
}

TEST_F(HeavySceneTest, ALongSceneThatMakesAndDropsMemoryEveryFrameRunsToItsEnd) {
    // Far past the bound in all, a few MiB at a time.
    adv::RunHeap::Bound = std::size_t{16} << 20;
    ExpectRunsToItsEnd({"3 MiB made and dropped in each of 400 frames",
                        "void main() { for (int f = 0; f < 400; ++f) { string s; s.resize(3 << 20); suspend(); } "
                        "note('done'); }",
                        401},
                       500);
}

// The process's address space, in pages.
std::size_t AddressSpacePages() {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages;
}

// The engine's large blocks are mappings of their own, kept for the next block of their size:
// arrays of sizes at and around two MiB (a block of exactly two MiB with its header, one byte
// past it), made and dropped frame after frame, leave the engine's memory as it was, and the
// mappings kept and the address space stay bounded.
TEST_F(HeavySceneTest, LargeArraysMadeAndDroppedEveryFrameLeaveNothingBehind) {
    const std::size_t idle = adv::ScriptMemory::InUse();
    const std::size_t pages = AddressSpacePages();
    ExpectRunsToItsEnd({"arrays of two MiB and around it, and of three MiB, in each of 200 frames",
                        "void main() { for (int f = 0; f < 200; ++f) {\n"
                        "    array<uint8> a(2097141); array<uint8> b(2097152); array<uint8> c(2097153);\n"
                        "    array<int> d(1048573); array<uint8> e(3 << 20); a[2097140] = 1; d[1048572] = 1;\n"
                        "    suspend(); } note('done'); }",
                        201},
                       300);
    EXPECT_EQ(adv::ScriptMemory::InUse(), idle);
    EXPECT_LE(adv::ScriptMemory::MappedBytes(), std::size_t{32} << 20);
    // Five blocks of up to four MiB a frame over 200 frames would be four GiB if none went back.
    EXPECT_LT((AddressSpacePages() - std::min(pages, AddressSpacePages())) * 4096, std::size_t{256} << 20);
}

// The clock is read at every statement: statements that each take milliseconds (a large array
// reversed over and over) stop within about the limit, not after thousands of them.
TEST_F(RunawayTest, SlowStatementsStopWithinAboutTheLimit) {
    adv::CScriptLoader::RunawayLimitSeconds = kShortLimit;
    StartKit();
    Notes().clear();
    auto host = LoadHost("array<int> a(4000000);\n"
                         "void main() { while (true) { a.reverse(); note('reversed'); } }\n"
                         "void exit() {}\n");
    EXPECT_EQ(FramesUntilOver(*host), 1);
    host.reset();
    // A reversal takes milliseconds: the limit allows a few dozen, a clock read only every few
    // thousand statements over a thousand.
    EXPECT_LT(Notes().size(), 400u) << Traces();
}

// The trace says how long the run went on: one native call may run far past the limit.
TEST_F(RunawayTest, ARunStoppedAfterASlowCallIsTracedWithTheTimeThatPassed) {
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    StartKit();
    // A sort of four million numbers compares them some fifty million times in one call.
    auto host = LoadHost("array<int> numbers(4000000);\nvoid main() { numbers.sortAsc(); note('sorted'); }\n");
    adv::CScriptLoader::RunawayLimitSeconds = 0.02;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FramesUntilOver(*host), 1);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::string traces = Traces();
    const std::size_t at = traces.find("main: ran ");
    ASSERT_NE(at, std::string::npos) << traces;
    const double traced = std::stod(traces.substr(at + 10));
    if (took.count() < 0.1) GTEST_SKIP() << "the sort took only " << took.count() << " s here";
    EXPECT_GE(traced, 0.8 * took.count() - 0.05) << traces;
    EXPECT_LE(traced, took.count() + 0.05) << traces;
}

// The collector and the scene's end run destructors: what they allocate is the scene's, and one
// that runs away ends the scene like any run, which frees what it held.
TEST_F(RunawayTest, DestructorsRunByTheCollectorAndTheSceneEndAreBoundedAsRunsAre) {
    adv::RunHeap::Bound = std::size_t{16} << 20;
    const AddressSpaceCap cap;
    const struct {
        const char* name;
        double limit;
        const char* script;
        int frames;
        Strings notes;
        const char* trace;
    } cases[] = {
        // Each frame drops a self-linked object whose destructor keeps 3 MiB.
        {"destructors pile up memory over frames", 60.0,
         "array<string> kept;\n"
         "class Heavy { Heavy@ self; ~Heavy() { string s; s.resize(3 << 20); kept.insertLast(s); } }\n"
         "void main() { while (true) { Heavy h; @h.self = h; suspend(); } }",
         6, {"exit"}, "collector: the scene held more than 16 MiB; aborted"},
        {"a destructor grows a string without end", 60.0,
         "class Heavy { Heavy@ self; ~Heavy() { string s = 'ab'; while (true) s = s + s; } }\n"
         "void main() { { Heavy h; @h.self = h; } suspend(); note('after'); }",
         1, {"exit"}, "collector: the scene held more than 16 MiB; aborted"},
        {"a destructor loops", kShortLimit,
         "class Spin { Spin@ self; ~Spin() { while (true) {} } }\n"
         "void main() { { Spin s; @s.self = s; } suspend(); note('after'); }",
         1, {}, "collector: ran 0.1 s without suspending; aborted"},
        {"the scene's end destroys a global that grows a string", 60.0,
         "class Heavy { ~Heavy() { string s = 'ab'; while (true) s += s; } }\nHeavy g;\n"
         "void main() { note('main'); }",
         1, {"main", "exit"}, "scene end: the scene held more than 16 MiB; aborted"},
    };
    const std::size_t idle = adv::ScriptMemory::InUse();
    for (const auto& c : cases) {
        adv::CScriptLoader::RunawayLimitSeconds = c.limit;
        ExpectEnds({c.name, c.script, c.frames, c.notes, c.trace});
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
        // The next scene has its whole bound: three quarters of it at once, however long that takes.
        adv::CScriptLoader::RunawayLimitSeconds = 60.0;
        Notes().clear();
        auto next = LoadHost("void main() { string s; s.resize(12 << 20); note('next'); }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << c.name;
        EXPECT_EQ(Notes(), Strings{"next"}) << c.name << "\n" << Traces();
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

// The engine leaves a raising call's arguments on the stack of the call that catches it, so a
// call that catches without end would carry its stack out of the engine's block. Such a call
// ends its scene as a runaway, whether it catches in one frame or one catch a frame; catching in
// calls of their own runs on as long as it likes.
TEST_F(RunawayTest, CatchingWithoutEndInOneCallEndsTheSceneButCatchingInCallsOfTheirOwnRuns) {
    adv::CScriptLoader::RunawayLimitSeconds = 60.0;
    const std::string raise = "void Raise(uint n, int v) { int z = 0; z = 1 / z; }\n";
    const struct {
        const char* name;
        std::string script;
        bool runaway;
    } cases[] = {
        {"a refused array caught in one call",
         "void main() { for (int i = 0; i < 1000; ++i) { try { array<int> b(1073741824, 7); } catch {} }"
         " note('done'); }",
         true},
        {"a raising call caught in one call",
         raise + "void main() { for (int i = 0; i < 10000; ++i) { try { Raise(1, 2); } catch {} } note('done'); }",
         true},
        {"a raising call caught once a frame",
         raise + "void main() { for (int f = 0; f < 1000; ++f) { try { Raise(1, 2); } catch {} suspend(); }"
                 " note('done'); }",
         true},
        {"a raising call caught in calls of their own",
         raise + "void Catch() { try { Raise(1, 2); } catch {} }\n"
                 "void main() { for (int i = 0; i < 100000; ++i) Catch(); note('done'); }",
         false},
        {"a refused array caught in calls of their own",
         "void Catch() { try { array<int> b(1073741824, 7); } catch {} }\n"
         "void main() { for (int i = 0; i < 100000; ++i) Catch(); note('done'); }",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notes().clear();
        StartKit();
        const std::size_t traced = Traces().size();
        auto host = LoadHost(c.script + kExitNote);
        const int frames = FramesUntilOver(*host, 2000);
        host.reset();
        const bool stopped = Traces().find("main: caught too many exceptions in one call for the script stack; "
                                           "aborted",
                                           traced) != std::string::npos;
        EXPECT_EQ(stopped, c.runaway) << Traces();
        EXPECT_EQ(Notes(), (c.runaway ? Strings{"exit"} : Strings{"done", "exit"}));
        // One catch a frame is stopped after some hundred frames.
        EXPECT_LT(frames, 1000);
        ExpectNextSceneRuns(c.name);
    }
}
