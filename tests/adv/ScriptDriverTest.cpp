/*
 * Drives scenes frame by frame and checks the frame driver: the clock and its speed-up, sleep,
 * garbage collected while main sleeps, how a scene ends and runs exit, and the ids, order and
 * release of asynchronous executions. Each test starts the kit with any input and frame rate,
 * loads a script into a host and calls Frame, which returns false while the scene goes on and true
 * in the frame it ends. Results are read from the notes the script makes and from the traces.
 */
#include "AdvTestSupport.h"

#include "source/adv/ScriptGlobals.h"
#include "source/task/InputGlobals.h"

#include <string>

namespace {

using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

// Suspends every frame and never returns, so the scene never ends and only the clock moves.
constexpr const char* kForever = "void main() { while (true) suspend(); }\n";

// Script time runs at four times real time, and ten times faster with the held input. A frame is
// clamped to 1/12 second: at 2 frames a second, a half-second frame gives 4 × 1/12 = 4/12.
TEST_F(AdvTest, TheClockClampsLongFramesAndRunsFasterWithCtrl) {
    const struct {
        int frameRate;
        bool ctrl;
        float delta;
    } cases[] = {
        {60, false, 4.0f / 60.0f},
        {60, true, 40.0f / 60.0f},
        {2, false, 4.0f / 12.0f},  // a half-second frame counts as 1/12 second
        {2, true, 40.0f / 12.0f},
    };
    for (const auto& c : cases) {
        // The Ctrl cases press key 157 at frame 0 and keep it held for every frame.
        StartKit(c.ctrl ? "0 keydown 157\n" : "", c.frameRate);
        auto host = LoadHost(kForever);
        for (int frame = 1; frame <= 3; ++frame) {
            ASSERT_FALSE(Frame(*host));
            EXPECT_FLOAT_EQ(adv::ScriptDeltaTime, c.delta) << c.frameRate << " " << c.ctrl;
            // Total time is the sum of the deltas. At 60 frames a second, three frames give 3 ×
            // 4/60 = 0.2.
            EXPECT_FLOAT_EQ(adv::ScriptTotalTime, c.delta * frame);
            EXPECT_EQ(MousePrev.st_l, c.ctrl ? MOUSE_PUSH : MOUSE_FREE);
        }
    }
}

TEST_F(AdvTest, SleepHoldsMainUntilTheFrameThatBringsItToZero) {
    StartKit();
    auto host = LoadHost(R"AS(
        void main() {
            note('start');
            RegisterAsyncExecute("sleep(1.0f); note('async');");
            sleep(2.0f);
            note('woke');
        }
    )AS");
    ASSERT_FALSE(Frame(*host));
    EXPECT_EQ(Notes(), Strings{"start"});
    // The frame that calls sleep does not count it down.
    EXPECT_FLOAT_EQ(host->SleepRemaining(), 2.0f);
    // A shorter sleep, here from an asynchronous execution, does not shorten it.
    ASSERT_FALSE(Frame(*host));
    // Main's sleep loses one delta of 4/60 in the second frame, although the asynchronous
    // execution's own 1-second sleep also runs.
    EXPECT_FLOAT_EQ(host->SleepRemaining(), 2.0f - 4.0f / 60.0f);
    int frames = 2;
    while (Notes().back() != "woke" && frames < 100) {
        const float before = host->SleepRemaining();
        EXPECT_GT(before, 0.0f);
        Frame(*host);
        ++frames;
        if (Notes().back() == "woke") {
            // Main wakes in the first frame whose delta covers what is left.
            EXPECT_LE(before, 4.0f / 60.0f);
        }
    }
    EXPECT_EQ(Notes(), (Strings{"start", "async", "woke"}));
    // Two seconds of script time at speed 4 and 60 frames a second: half a second.
    EXPECT_NEAR(frames, 31, 1);
}

TEST_F(AdvTest, GarbageIsCollectedInFramesWhereMainSleeps) {
    StartKit();
    auto host = LoadHost(R"AS(
        class Node { Node@ next; ~Node() { note('freed'); } }
        void MakeCycle() { Node a; @a.next = a; }
        void main() {
            RegisterAsyncExecute("MakeCycle();");
            sleep(0.5f);
            note('woke');
        }
    )AS");
    ASSERT_FALSE(Frame(*host));
    // The asynchronous execution makes the cycle in this frame and the collector frees it in the
    // same frame, so "freed" comes before main wakes.
    ASSERT_FALSE(Frame(*host));  // the cycle is made while main sleeps
    EXPECT_EQ(Notes(), Strings{"freed"});
    EXPECT_GT(FramesUntilOver(*host), 0);
    EXPECT_EQ(Notes(), (Strings{"freed", "woke"}));
}

// A press in the first frame ends the scene before main runs, yet exit still runs. So does an
// empty script, or main throwing. A script that fails to build runs neither main nor exit but
// still ends in one frame.
TEST_F(AdvTest, EveryEndingEndsTheSceneAndRunsExit) {
    const struct {
        const char* input;
        const char* script;
        int frames;
        Strings notes;
        const char* trace;
    } cases[] = {
        {"1 press right\n", "void main() { note('main'); }", 1, {"exit"}, nullptr},
        {"", "void main() { note('1'); suspend(); note('2'); }", 2, {"1", "2", "exit"}, nullptr},
        {"", "", 1, {"exit"}, nullptr},
        {"", "void main() { int z = 0; note('' + 1 / z); }", 1, {"exit"}, "main: Divide by zero\n"},
        {"", "void main() { Missing(); }", 1, {}, "ERR : No matching symbol 'Missing'"},
    };
    for (const auto& c : cases) {
        Notes().clear();
        StartKit(c.input);
        // Every case gets the same exit function, so the note "exit" shows whether it ran.
        WriteScript("test.as", std::string(c.script) + "\nvoid exit() { note('exit'); }\n");
        auto host = MakeHost();
        host->LoadScript("test.as");
        host->Build();
        EXPECT_EQ(FramesUntilOver(*host), c.frames) << c.script;
        host.reset();
        EXPECT_EQ(Notes(), c.notes) << c.script;
        if (c.trace) {
            EXPECT_NE(Traces().find(c.trace), std::string::npos) << Traces();
        }
    }
}

TEST_F(AdvTest, AsyncExecutionsRunInRegistrationOrderBeforeMain) {
    StartKit();
    auto host = LoadHost(R"AS(
        void main() {
            note('main1 ' + RegisterAsyncExecute("note('A');"));
            RegisterAsyncExecute("note('B'); note('B registers ' + RegisterAsyncExecute(\"note('C');\"));");
            suspend();
            note('main2');
            suspend();
            note('main3');
        }
    )AS");
    EXPECT_EQ(FramesUntilOver(*host), 3);
    // Executions registered in one frame first run in the next, in id order, before main resumes.
    // C, which B registers in frame 2, runs in frame 3 ahead of main3.
    EXPECT_EQ(Notes(), (Strings{"main1 1", "A", "B", "B registers 3", "main2", "C", "main3"}));
}

TEST_F(AdvTest, IdsCountOnAcrossHostsAndNeedAHost) {
    StartKit();
    // The global initializer runs before any host can take a registration, so it gets -1. The ids
    // then keep counting across hosts: the second host hands out 3 and 4.
    const char* script = R"AS(
        int early = RegisterAsyncExecute("note('never');");
        void main() {
            note('' + early);
            note('' + RegisterAsyncExecute("suspend();"));
            note('' + RegisterAsyncExecute("suspend();"));
        }
    )AS";
    auto first = LoadHost(script);
    EXPECT_EQ(FramesUntilOver(*first), 1);
    first.reset();
    auto second = LoadHost(script);
    EXPECT_EQ(FramesUntilOver(*second), 1);
    EXPECT_EQ(Notes(), (Strings{"-1", "1", "2", "-1", "3", "4"}));
}

TEST_F(AdvTest, ReleasesEndExecutionsAndASelfReleaseStopsOnlyItself) {
    StartKit();
    auto host = LoadHost(R"AS(
        uint self;
        uint later;
        void main() {
            self = RegisterAsyncExecute("note('self'); ReleaseAsyncExecute(self); note('after self');");
            RegisterAsyncExecute("ReleaseAsyncExecute(later); ReleaseAsyncExecuteObj(12345);");
            later = RegisterAsyncExecute("note('later');");
            RegisterAsyncExecute("while (true) { note('loop'); suspend(); }");
            suspend();
            note('main');
            suspend();
        }
    )AS");
    ASSERT_FALSE(Frame(*host));
    // All four registrations are pending and none has run yet.
    EXPECT_EQ(host->PendingAsyncExecutions(), 4u);
    ASSERT_FALSE(Frame(*host));
    // "after self" never appears: the self release stops its own execution at once. "later" is
    // released before its turn, so it never runs.
    EXPECT_EQ(Notes(), (Strings{"self", "loop", "main"}));
    // Only the endless loop is left.
    EXPECT_EQ(host->PendingAsyncExecutions(), 1u);
    ASSERT_TRUE(Frame(*host));
    EXPECT_EQ(Notes(), (Strings{"self", "loop", "main", "loop"}));
}

TEST_F(AdvTest, ACodeStringThatDoesNotCompileGetsAnIdAndIsDropped) {
    StartKit();
    auto host = LoadHost(R"AS(
        void main() {
            note('' + RegisterAsyncExecute("nothing here(;"));
            while (true) suspend();
        }
    )AS");
    ASSERT_FALSE(Frame(*host));
    // The code string is counted as pending after the frame that registers it.
    EXPECT_EQ(host->PendingAsyncExecutions(), 1u);
    ASSERT_FALSE(Frame(*host));
    // It is dropped in the next frame when it fails to compile. Its id, 1, was still handed out.
    EXPECT_EQ(host->PendingAsyncExecutions(), 0u);
    EXPECT_EQ(Notes(), Strings{"1"});
    EXPECT_NE(Traces().find("async execution: could not run"), std::string::npos) << Traces();
}

TEST_F(AdvTest, TheObjectFormTakesOnlyAHandleToAScriptObject) {
    StartKit();
    auto host = LoadHost(R"AS(
        class Ticker { int n = 0; void tick() { while (n < 2) { note('tick ' + ++n); suspend(); } } }
        void main() {
            Ticker t;
            Ticker@ none;
            string s = 'text';
            array<int> list;
            note('' + RegisterAsyncExecuteObj(any(), 'void tick()'));
            note('' + RegisterAsyncExecuteObj(any(7), 'void tick()'));
            note('' + RegisterAsyncExecuteObj(any(@t), 'void tock()'));
            note('' + RegisterAsyncExecuteObj(any(@t), 'not a declaration ('));
            note('' + RegisterAsyncExecuteObj(any(s), 'uint length() const'));
            note('' + RegisterAsyncExecuteObj(any(@list), 'uint length() const'));
            note('' + RegisterAsyncExecuteObj(any(@none), 'void tick()'));
            note('' + RegisterAsyncExecuteObj(any(t), 'void tick()'));
            note('' + RegisterAsyncExecuteObj(any(@t), 'void tick()'));
            suspend();
            suspend();
            suspend();
        }
    )AS");
    ASSERT_FALSE(Frame(*host));
    // An empty any, a value that is not a handle, a missing method and a bad declaration each give
    // -2. A string, an array handle, a null handle and a script object stored by value each give
    // -3. Only the handle to a Ticker with a matching tick gets an id.
    EXPECT_EQ(Notes(), (Strings{"-2", "-2", "-2", "-2", "-3", "-3", "-3", "-3", "1"}));
    Notes().clear();
    ASSERT_FALSE(Frame(*host));
    ASSERT_FALSE(Frame(*host));
    // tick runs in frames 2 and 3, and main returns in frame 4.
    ASSERT_TRUE(Frame(*host));
    EXPECT_EQ(Notes(), (Strings{"tick 1", "tick 2"}));
}

}  // namespace
