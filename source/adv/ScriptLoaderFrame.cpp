#include "source/adv/ScriptLoader.h"

#include "kit/Kit.h"
#include "kit/KitInput.h"
#include "kit/Trace.h"
#include "source/adv/compile/CompileTrial.h"
#include "source/adv/memory/RunHeap.h"
#include "source/adv/ScriptGlobals.h"
#include "source/adv/memory/ScriptMemory.h"
#include "source/adv/collector/ScriptCollector.h"
#include "source/task/InputGlobals.h"

#include <angelscript.h>
#include <angelscript/scripthelper.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace adv {

using namespace AngelScript;

namespace {

// The script clock counts nanoseconds of the kit's monotonic time.
constexpr double kTicksPerSecond = 1e9;
// A frame never moves the script clock by more than 1/12 second before the factors.
constexpr float kLongestFrame = 1.0f / 12.0f;
constexpr float kFastForward = 10.0f;
// DirectInput codes of the two Ctrl keys.
constexpr int kLeftCtrl = 29;
constexpr int kRightCtrl = 157;

std::int64_t ReadClock() { return std::llround(Kit::GetTime() * kTicksPerSecond); }

}  // namespace

void CScriptLoader::TraceEnding(const char* who, asIScriptContext* context, int result) const {
    // A refused allocation ends the run with the script exception it raised.
    const bool guarded = result == asEXECUTION_ABORTED || result == asEXECUTION_EXCEPTION;
    const RunawayGuard::Trip trip = guarded ? guard_.LatestTrip() : RunawayGuard::Trip::None;
    if (trip == RunawayGuard::Trip::Time) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", guard_.TrippedAfterSeconds());
        kit::Trace(std::string(who) + ": ran " + seconds + " s without suspending; aborted\n");
    } else if (trip == RunawayGuard::Trip::Memory) {
        kit::Trace(std::string(who) + ": scripts held more than " + std::to_string(ScriptMemory::Budget >> 20) +
                   " MiB; aborted\n");
    } else if (trip == RunawayGuard::Trip::Held) {
        kit::Trace(std::string(who) + ": the scene held more than " + std::to_string(RunHeap::Bound >> 20) +
                   " MiB; aborted\n");
    } else if (trip == RunawayGuard::Trip::Stack) {
        kit::Trace(std::string(who) + ": caught too many exceptions in one call for the script stack; aborted\n");
    } else if (result == asEXECUTION_EXCEPTION && context) {
        kit::Trace(std::string(who) + ": " + context->GetExceptionString() + "\n");
    } else if (result < 0) {
        kit::Trace(std::string(who) + ": could not run (" + std::to_string(result) + ")\n");
    }
}

void CScriptLoader::InitTimer() {
    totalTime_ = 0.0f;
    deltaTime_ = 0.0f;
    secondsPerTick_ = static_cast<float>(1.0 / kTicksPerSecond);
    lastCount_ = ReadClock();
    sleepRemaining_ = 0.0f;
}

void CScriptLoader::TickTimer() {
    const std::int64_t reading = ReadClock();
    const std::int64_t ticks = reading - lastCount_;
    lastCount_ = reading;
    float delta = static_cast<float>(ticks) * secondsPerTick_;
    delta = std::min(delta, kLongestFrame);
    delta *= ScriptSpeed;
    if (KitInput::GetKeyState(kLeftCtrl) || KitInput::GetKeyState(kRightCtrl)) {
        // Scripts waiting for a left press go on every frame while Ctrl is held.
        MouseNow.st_l = MOUSE_PUSH;
        delta *= kFastForward;
    }
    totalTime_ += delta;
    sleepRemaining_ = std::max(sleepRemaining_ - delta, 0.0f);
    deltaTime_ = delta;
    ScriptDeltaTime = delta;
    ScriptTotalTime = totalTime_;
}

void CScriptLoader::RaiseSleep(float t) {
    if (t > sleepRemaining_) sleepRemaining_ = t;
}

bool CScriptLoader::Update() {
    // The right button skips the scene before anything of this frame runs.
    if (MouseNow.click_r || !engine_) return true;
    // Everything the scene's scripts run in the frame (the asynchronous executions, main, the
    // collector's destructors, and in its last frame exit and the destructors of its end)
    // shares one deadline; a frame that passes it, or a bound, ends the scene.
    const RunawayGuard::Run frame(guard_, RunawayLimitSeconds);
    Host = this;
    TickTimer();
    RunAsyncPass();
    const bool mainRuns = !guard_.Tripped() && sleepRemaining_ <= 0.0f;
    const int result = mainRuns ? RunMain() : asEXECUTION_SUSPENDED;
    DropFinishedExecutions();
    Host = nullptr;
    if (result == asEXECUTION_SUSPENDED && !guard_.Tripped()) {
        // While main sleeps too: the asynchronous executions make objects all the same.
        if (CollectGarbage()) return false;
        TraceEnding("collector", nullptr, asEXECUTION_ABORTED);
    } else if (mainRuns) {
        // Finished, aborted, thrown or failed to run (or past a bound as it suspended): the
        // scene is over either way, and its shutdown collects what it left.
        TraceEnding("main", mainContext_, result == asEXECUTION_SUSPENDED ? asEXECUTION_ABORTED : result);
    }
    Shutdown();
    return true;
}

void CScriptLoader::LineCallback(asIScriptContext* context) {
    // Every statement of every script pays for what is tested here before the first return.
    guard_.Check(context);
    if (collector_->DueInRun()) CollectInRun();
}

void CScriptLoader::CollectInRun() {
    if (guard_.Tripped()) return;
    // A run that makes many objects pays for their collection as it goes; destructors run here
    // cannot suspend it.
    CScriptLoader* const host = Host;
    Host = nullptr;
    CollectGarbage();
    Host = host;
}

bool CScriptLoader::CollectGarbage() {
    collector_->Collect();
    return !guard_.Tripped();
}

int CScriptLoader::RunMain() {
    if (!mainContext_) {
        asIScriptModule* module = engine_->GetModule("", asGM_ONLY_IF_EXISTS);
        asIScriptFunction* main = module ? module->GetFunctionByDecl("void main()") : nullptr;
        if (!main) return asEXECUTION_FINISHED;
        mainContext_ = NewContext();
        const int prepared = mainContext_->Prepare(main);
        if (prepared < 0) return prepared;
    }
    return mainContext_->Execute();
}

std::uint32_t CScriptLoader::AddAsyncExecution(std::unique_ptr<AsyncExecution> record) {
    record->id = ++AsyncExecutionCounter;
    asyncExecutions_.push_back(std::move(record));
    return asyncExecutions_.back()->id;
}

void CScriptLoader::ReleaseAsyncExecution(std::uint32_t id) {
    for (const std::unique_ptr<AsyncExecution>& record : asyncExecutions_) {
        if (record->id != id || record->done) continue;
        record->done = true;
        // A context cannot be freed while it runs: one releasing itself stops here, and is
        // freed with the others once its run has returned.
        if (record->context && record->context == asGetActiveContext()) record->context->Abort();
        return;
    }
}

void CScriptLoader::RunAsyncPass() {
    asIScriptModule* module = engine_->GetModule("", asGM_CREATE_IF_NOT_EXISTS);
    // Records registered during the pass first run in the next one.
    const std::size_t count = asyncExecutions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        AsyncExecution& record = *asyncExecutions_[i];
        if (record.done) continue;
        int result;
        if (!record.context) {
            // Code that would take the scene's scripts past their cap, or that the compile guard
            // refuses, ends here, uncompiled.
            if (!ChargeCompiledCode(record.code.size()) || !CodeCompilesInTime(record.code)) {
                record.done = true;
                if (guard_.Tripped()) break;
                continue;
            }
            record.context = NewContext();
            result = ExecuteString(engine_, record.code.c_str(), module, record.context);
        } else {
            result = record.context->Execute();
        }
        if (result == asEXECUTION_SUSPENDED && !guard_.Tripped()) continue;
        // A code string that does not compile ends here rather than failing every frame.
        TraceEnding("async execution", record.context, result == asEXECUTION_SUSPENDED ? asEXECUTION_ABORTED : result);
        record.done = true;
        // One that ran past the frame's deadline or a bound ends the scene: nothing more runs.
        if (guard_.Tripped()) break;
    }
    DropFinishedExecutions();
}

bool CScriptLoader::CodeCompilesInTime(const std::string& code) {
    // Code strings run in a built scene; one without (a host driven unbuilt) is tried alone.
    if (!builtSections_) builtSections_ = std::make_shared<const SceneSections>();
    const double left = guard_.SecondsLeft();
    const double budget = std::min(CompileLimitSeconds, left / 2.0);
    const bool tried =
        left > 0.0 &&
        CompilesInTime("async execution", "a code string",
                       TryCodeCompile(builtSections_, code, budget, left, CompileLimitSeconds), budget);
    if (tried) return true;
    if (guard_.SecondsLeft() <= 0.0) {
        // The trial took the rest of the frame: the scene ends as a frame that ran too long does.
        guard_.CompileRanOut();
        kit::Trace("async execution: the frame's time ran out while the compiler tried a code string; the scene "
                   "ends\n");
    }
    return false;
}

void CScriptLoader::DropFinishedExecutions() {
    std::erase_if(asyncExecutions_, [](const std::unique_ptr<AsyncExecution>& record) { return record->done; });
}

}  // namespace adv
