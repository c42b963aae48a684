#pragma once
// The script host of one story scene: a fresh scripting engine with the script interface,
// one script file and its includes built into the default module, the per-frame driver of
// its "void main()", and its asynchronous executions.

#include "source/adv/AsyncExecution.h"
#include "source/adv/compile/CompileHelper.h"
#include "source/adv/runaway/RunawayGuard.h"
#include "source/adv/SceneSounds.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace AngelScript {
class asIScriptEngine;
class asIScriptContext;
}  // namespace AngelScript

namespace adv {

class ScriptCollector;

class CScriptLoader {
public:
    // The host whose frame is being driven; null outside its main and asynchronous runs
    // (so also while global initialisers run in the build and while `exit` runs).
    static CScriptLoader* Host;
    // Real seconds a script may run without suspending before it is aborted as a runaway
    // (tests shorten it).
    static double RunawayLimitSeconds;
    // Seconds of processor time the compiler may take over a scene's scripts, or over one code
    // string compiled at run time, before they are refused (tests shorten it). A code string's
    // trial gets at most half of what is left of its frame: the game's own compile follows it.
    static double CompileLimitSeconds;
    // Deepest nesting of script calls; a deeper call raises a script exception.
    static constexpr int kMaxCallDepth = 4096;
    // Deepest nesting of includes below the scene's own file; a deeper include is refused like
    // a missing one. The sample scripts nest one deep, and 64 is more than any hand-made layout
    // needs, while every level of the recursive load takes stack: a chain of tens of thousands
    // overflowed it.
    static constexpr int kMaxIncludeDepth = 64;

    CScriptLoader();
    CScriptLoader(const CScriptLoader&) = delete;
    CScriptLoader& operator=(const CScriptLoader&) = delete;
    virtual ~CScriptLoader();

    // Creates and configures the engine; false, doing nothing, when it already exists.
    bool CreateEngine();
    // Adds one script file (found through the data lookup, LZSS-packed or not) and, first,
    // the files it includes. 0 when added or already added, -1 on failure.
    int LoadScript(const char* file);
    // Loads the file of every include line of the text and turns the line into a comment.
    int PreprocessIncludes(std::string& text);
    // The engine's result of building the default module.
    int Build();
    // Runs the script's `exit` and frees everything that belongs to the engine, within the
    // deadline of the frame it is called in, else within one limit of its own. A second call
    // does nothing.
    void Shutdown();
    // One frame; true once the scene is over (main ended, or the player skipped it).
    bool Update();

    void InitTimer();
    void TickTimer();
    // Main sleeps at least t more script seconds.
    void RaiseSleep(float t);

    // Adds a pending execution (runs from the next asynchronous pass on) and returns its id.
    std::uint32_t AddAsyncExecution(std::unique_ptr<AsyncExecution> record);
    // Ends the execution with that id: it runs no more and is freed after the current pass;
    // one that releases itself stops at once. An unknown id does nothing.
    void ReleaseAsyncExecution(std::uint32_t id);

    // A context of this host's engine, watched by its runaway guard.
    AngelScript::asIScriptContext* NewContext();

    AngelScript::asIScriptEngine* Engine() const { return engine_; }
    // What the collector did: the dead objects it found since the engine was made, and the
    // passes the latest whole collection (or the scene's end) took to free them.
    std::size_t DeadFound() const;
    std::size_t LastCollectionPasses() const;
    // The most the scene has held at once, native and engine memory together.
    std::size_t PeakHeld() const { return RunHeap::Peak(guard_.HeapAccount()); }
    SceneSounds& Sounds() { return sounds_; }
    float TotalTime() const { return totalTime_; }
    float SleepRemaining() const { return sleepRemaining_; }
    std::size_t PendingAsyncExecutions() const { return asyncExecutions_.size(); }

private:
    void RunAsyncPass();
    // Charges a code string compiled at run time to the scene's scripts; false, traced, when
    // it would take them past their cap, and then it must not be compiled.
    bool ChargeCompiledCode(std::size_t bytes);
    void DropFinishedExecutions();
    // Starts or resumes main; the engine's execution result (0 when there is no main).
    int RunMain();
    // The line callback of every context: the runaway guard, and the collector's share of a
    // run that makes many objects.
    void LineCallback(AngelScript::asIScriptContext* context);
    // LineCallback as the engine calls it, the host passed along.
    static void OnLine(AngelScript::asIScriptContext* context, void* host) {
        static_cast<CScriptLoader*>(host)->LineCallback(context);
    }
    // The collection the collector finds due; false when a destructor it ran ran away, which
    // ends the scene.
    bool CollectGarbage();
    // The collection due within a run that does not suspend.
    void CollectInRun();
    // Whether the trial of `what` found that it compiles to the end within `seconds`; traced as
    // `who` when it did not.
    static bool CompilesInTime(const char* who, const char* what, const CompileOutcome& outcome, double seconds);
    // Whether a code string compiles to the end within what is left of the frame; when the frame
    // runs out over its trial, the run ends there.
    bool CodeCompilesInTime(const std::string& code);
    // Traces how a run that did not suspend ended, unless it simply finished.
    void TraceEnding(const char* who, AngelScript::asIScriptContext* context, int result) const;

    AngelScript::asIScriptEngine* engine_ = nullptr;
    AngelScript::asIScriptContext* mainContext_ = nullptr;
    std::set<std::string> loadedFiles_;
    // The sections added so far, and as the build took them: what the compile guard tries.
    SceneSections sections_;
    std::shared_ptr<const SceneSections> builtSections_;
    // Bytes of script text loaded so far, includes and code compiled at run time among them.
    std::size_t scriptBytes_ = 0;
    // How many includes deep the files being loaded now are; 0 for the scene's own file.
    int includeDepth_ = 0;
    // In registration order, which is the order every pass runs them in.
    std::vector<std::unique_ptr<AsyncExecution>> asyncExecutions_;
    float secondsPerTick_ = 0.0f;
    float totalTime_ = 0.0f;
    float deltaTime_ = 0.0f;
    std::int64_t lastCount_ = 0;
    float sleepRemaining_ = 0.0f;
    SceneSounds sounds_;
    RunawayGuard guard_;
    std::unique_ptr<ScriptCollector> collector_;
};

}  // namespace adv
