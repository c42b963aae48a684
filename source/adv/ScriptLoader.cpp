#include "source/adv/ScriptLoader.h"

#include "formats/FileStream.h"
#include "formats/Lzss.h"
#include "formats/PackSlots.h"
#include "kit/Trace.h"
#include "source/adv/compile/CompileTrial.h"
#include "source/adv/IncludeLines.h"
#include "source/adv/collector/ScriptCollector.h"
#include "source/adv/memory/ScriptMemory.h"
#include "source/adv/runaway/CatchGuard.h"
#include "source/adv/ScriptNames.h"
#include "source/adv/SceneEngine.h"

#include <angelscript.h>

#include <cstdio>
#include <span>
#include <vector>

namespace adv {

using namespace AngelScript;

CScriptLoader* CScriptLoader::Host = nullptr;
double CScriptLoader::RunawayLimitSeconds = 5.0;
double CScriptLoader::CompileLimitSeconds = 5.0;

namespace {

// Scripts are small texts (the largest story script is some 9 KB); the engine takes minutes
// and gigabytes to build a few megabytes of script, so a scene's scripts, its includes among
// them, may hold one MiB in all, packed or unpacked.
constexpr std::uint32_t kMaxScriptBytes = 1u << 20;

// Compiler messages go to the trace sink; the game shows none of them.
class MessageSink {
public:
    void Write(const asSMessageInfo* message) {
        static constexpr const char* kKinds[] = {"ERR", "WARN", "INFO"};
        const int kind = message->type >= asMSGTYPE_ERROR && message->type <= asMSGTYPE_INFORMATION
                             ? static_cast<int>(message->type)
                             : 0;
        char position[64];
        std::snprintf(position, sizeof position, " (%d, %d) : %s : ", message->row, message->col, kKinds[kind]);
        kit::Trace(std::string(message->section ? message->section : "") + position +
                   (message->message ? message->message : "") + "\n");
    }
};

MessageSink messageSink;

// Contexts the engine asks for itself (global initialisers in the build) are watched too.
asIScriptContext* RequestWatchedContext(asIScriptEngine*, void* host) {
    return static_cast<CScriptLoader*>(host)->NewContext();
}

void ReturnWatchedContext(asIScriptEngine*, asIScriptContext* context, void*) { context->Release(); }

// The file by the data lookup, else from the program's script folder; null when neither
// has it or the name may not be looked up.
FileStream* OpenScriptFile(const std::string& file) {
    if (!IsDataLookupName(file)) return nullptr;
    if (FileStream* stream = OpenStream(file)) return stream;
    return OpenStream("data\\script\\" + file);
}

void TraceTooLarge(const std::string& name, std::uint64_t size) {
    kit::Trace("Script file '" + name + "' refused: " + std::to_string(size) +
               " bytes would take the scene's scripts past " + std::to_string(kMaxScriptBytes >> 20) + " MiB\n");
}

// Replaces an "LZSS" container by its unpacked bytes, of at most `room` bytes; false (traced)
// when it cannot be.
bool UnpackScript(const std::string& name, std::vector<std::uint8_t>& bytes, std::size_t room) {
    const std::int64_t size = LzssUnpackedSize(bytes);
    const std::uint64_t streamLength = bytes.size() >= kLzssHeaderSize ? bytes.size() - kLzssHeaderSize : 0;
    if (size > 0 && static_cast<std::uint64_t>(size) > room) {
        TraceTooLarge(name, static_cast<std::uint64_t>(size));
        return false;
    }
    if (size < 1 || static_cast<std::uint64_t>(size) > LzssMaxUnpackedSize(streamLength)) {
        kit::Trace("invalid lzss file.\n");
        return false;
    }
    std::vector<std::uint8_t> unpacked(static_cast<std::size_t>(size));
    if (!LzssDecode(bytes, unpacked)) {
        kit::Trace("invaid lzss file. failed decode.\n");
        return false;
    }
    bytes = std::move(unpacked);
    return true;
}

}  // namespace

CScriptLoader::CScriptLoader() {
    CreateEngine();
    InitTimer();
}

CScriptLoader::~CScriptLoader() { Shutdown(); }

std::size_t CScriptLoader::DeadFound() const { return collector_ ? collector_->DeadFound() : 0; }

std::size_t CScriptLoader::LastCollectionPasses() const { return collector_ ? collector_->LastCollectionPasses() : 0; }

bool CScriptLoader::CreateEngine() {
    if (engine_) return false;
    ScriptMemory::Install();
    // The engine of the library's own version: asking for an older one gives no engine.
    engine_ = asCreateScriptEngine();
    if (!engine_) return false;
    ConfigureSceneEngine(engine_);
    engine_->SetContextCallbacks(RequestWatchedContext, ReturnWatchedContext, this);
    engine_->SetMessageCallback(asMETHOD(MessageSink, Write), &messageSink, asCALL_THISCALL);
    collector_ = std::make_unique<ScriptCollector>(engine_);
    return true;
}

int CScriptLoader::LoadScript(const char* file) {
    const std::string name = file ? file : "";
    if (loadedFiles_.count(name)) {
        kit::Trace("File '" + name + "' already included. Ignoring.\n");
        return 0;
    }
    kit::Trace("Loading '" + name + "'.\n");
    if (includeDepth_ > kMaxIncludeDepth) {
        kit::Trace("Script file '" + name + "' refused: includes nest more than " + std::to_string(kMaxIncludeDepth) +
                   " deep\n");
        return -1;
    }
    UniqueStream stream(OpenScriptFile(name));
    if (!stream) {
        kit::Trace("Failed to open the script file : " + name + "\n");
        return -1;
    }
    // From here on a later include of the same name is ignored, even if this load fails.
    loadedFiles_.insert(name);

    // A file that would take the scene's scripts past their cap, or one that cannot be read
    // whole, is refused before anything of it is built.
    const std::uint32_t size = StreamSize(stream.get());
    const std::size_t room = kMaxScriptBytes - scriptBytes_;
    if (size > room) {
        TraceTooLarge(name, size);
        kit::Trace("Failed to load script file.\n");
        return -1;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!bytes.empty() && ReadStream(stream.get(), size, bytes.data()) != size) bytes.clear();
    stream.reset();
    if (bytes.empty()) {
        kit::Trace("Failed to load script file.\n");
        return -1;
    }
    if (IsLzssContainer(bytes) && !UnpackScript(name, bytes, room)) return -1;
    scriptBytes_ += bytes.size();

    std::string text(bytes.begin(), bytes.end());
    const int preprocessed = PreprocessIncludes(text);
    if (preprocessed < 0) return preprocessed;

    asIScriptModule* module = engine_ ? engine_->GetModule("", asGM_CREATE_IF_NOT_EXISTS) : nullptr;
    if (!module || module->AddScriptSection(name.c_str(), text.data(), text.size(), 0) < 0) {
        kit::Trace("AddScriptSection() failed\n");
        return -1;
    }
    sections_.push_back({name, std::move(text)});
    return 0;
}

int CScriptLoader::PreprocessIncludes(std::string& text) {
    // Depth first: an included file's section is added before its includer's. The files this
    // text includes are one deeper than it.
    ++includeDepth_;
    ScanIncludeLines(text, [this](const std::string& name) { LoadScript(name.c_str()); });
    --includeDepth_;
    return 0;
}

bool CScriptLoader::ChargeCompiledCode(std::size_t bytes) {
    // The sample scenes compile a code string or two of a dozen bytes each, next to some 20 KB
    // of script files: the cap leaves them all the room they need, while code built at run
    // time, in one string or in many, may not take a scene past what its files could.
    if (bytes > kMaxScriptBytes - scriptBytes_) {
        kit::Trace("async execution: code of " + std::to_string(bytes) +
                   " bytes would take the scene's scripts past " + std::to_string(kMaxScriptBytes >> 20) +
                   " MiB; refused\n");
        return false;
    }
    scriptBytes_ += bytes;
    return true;
}

bool CScriptLoader::CompilesInTime(const char* who, const char* what, const CompileOutcome& outcome, double seconds) {
    switch (outcome.verdict) {
    case CompileVerdict::Finished:
        return true;
    case CompileVerdict::TooLong: {
        if (!outcome.judged) {
            // A helper stopped or starved by someone else used none of its time.
            kit::Trace(std::string(who) + ": the compiler gave no verdict on " + what +
                       " before the game stopped waiting; refused this time\n");
            return false;
        }
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.1f", seconds);
        kit::Trace(std::string(who) + ": the compiler ran past " + limit + " s of processor time on " + what +
                   "; refused\n");
        return false;
    }
    case CompileVerdict::Crashed:
        kit::Trace(std::string(who) + ": the compiler failed on " + what + "; refused\n");
        return false;
    case CompileVerdict::NotRun:
        break;
    }
    kit::Trace(std::string(who) + ": " + outcome.why + "; " + what + " refused untried\n");
    return false;
}

int CScriptLoader::Build() {
    if (!engine_) return asERROR;
    asIScriptModule* module = engine_->GetModule("", asGM_CREATE_IF_NOT_EXISTS);
    // Tried first by the compile helper.
    builtSections_ = std::make_shared<const SceneSections>(sections_);
    if (!CompilesInTime("build", "the scene's scripts", TrySceneCompile(builtSections_, CompileLimitSeconds),
                        CompileLimitSeconds)) {
        return asERROR;
    }
    // The build runs the global initialisers.
    int result;
    {
        const RunawayGuard::Run run(guard_, RunawayLimitSeconds);
        result = module->Build();
    }
    // A build whose last initialiser crossed a limit has still succeeded.
    if (result < 0 && guard_.Tripped()) TraceEnding("build", nullptr, asEXECUTION_ABORTED);
    return result;
}

asIScriptContext* CScriptLoader::NewContext() {
    asIScriptContext* context = engine_->CreateContext();
    if (!context) return nullptr;
    CatchGuard::Watch(context, guard_, OnLine, this);
    return context;
}

void CScriptLoader::Shutdown() {
    if (!engine_) return;
    // The end's runs (exit, then the destructors) share one deadline: the last frame's when the
    // scene ends in a frame, else one of their own. Each is traced for what it met itself.
    const RunawayGuard::Run end(guard_, RunawayLimitSeconds);
    // A main that ended (a runaway among them) lets go of what its calls held before `exit` runs.
    if (mainContext_ && mainContext_->GetState() != asEXECUTION_SUSPENDED) {
        mainContext_->Release();
        mainContext_ = nullptr;
    }
    asIScriptModule* module = engine_->GetModule("", asGM_ONLY_IF_EXISTS);
    // `exit` is optional; it runs with no host, and is not resumed when it suspends itself.
    if (asIScriptFunction* exitFunction = module ? module->GetFunctionByDecl("void exit()") : nullptr) {
        asIScriptContext* context = NewContext();
        if (context->Prepare(exitFunction) >= 0) {
            const RunawayGuard::Run run(guard_, RunawayLimitSeconds);
            const int result = context->Execute();
            if (result == asEXECUTION_SUSPENDED) context->Abort();
            TraceEnding("exit", context, result);
        }
        context->Release();
    }
    if (mainContext_) {
        mainContext_->Abort();
        mainContext_->Release();
        mainContext_ = nullptr;
    }
    for (const std::unique_ptr<AsyncExecution>& record : asyncExecutions_) record->ReleaseScriptParts();
    {
        // The destructors that the end runs are the scene's, bounded as its runs are.
        const RunawayGuard::Run run(guard_, RunawayLimitSeconds);
        collector_->Stop();
        if (module) module->Discard();
        // Everything the scene made is dead now. Without the links between the dead cut first,
        // the engine would free a chain of millions of objects one link per pass.
        collector_->CollectAtEnd();
        engine_->ShutDownAndRelease();
    }
    engine_ = nullptr;
    if (guard_.Tripped()) TraceEnding("scene end", nullptr, asEXECUTION_ABORTED);
}

}  // namespace adv
