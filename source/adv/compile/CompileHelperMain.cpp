// The compile helper: a small program the game starts beside itself to try its scenes' texts
// before its own compiler meets them. It holds an engine made as a scene's is, reads requests
// from the socket the game gave it as descriptor 3, and compiles each within the processor time
// the request allows: the profiling timer ends it by its signal when the compiler runs past, and
// a text that overflows the compiler's stack ends it too. Either way the game sees the socket
// end. It runs no script code (global initialisers are left out of its builds).
#include "source/adv/compile/CompileMessages.h"
#include "source/adv/memory/ScriptMemory.h"
#include "source/adv/SceneEngine.h"

#include <angelscript.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace {

using namespace AngelScript;

constexpr int kSocket = 3;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Deep templates make the compiler eat memory as fast as time: the helper may map this much.
// (Not in a sanitizer build, whose shadow memory alone maps terabytes of address space.)
constexpr rlim_t kAddressSpace = rlim_t{4} << 30;

bool ReadAll(void* into, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(kSocket, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool SendAll(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put = ::send(kSocket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

// The profiling timer counts this process's processor time; its signal's own action ends it.
void ArmBudget(std::uint32_t milliseconds) {
    itimerval timer{};
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
    if (milliseconds == 0) timer.it_value.tv_usec = 1;
    ::setitimer(ITIMER_PROF, &timer, nullptr);
}

void Disarm() {
    const itimerval off{};
    ::setitimer(ITIMER_PROF, &off, nullptr);
}

void Compile(asIScriptEngine* engine, const adv::CompileRequest& request) {
    if (request.kind == adv::CompileRequestKind::Scene) {
        engine->DiscardModule("");
        asIScriptModule* module = engine->GetModule("", asGM_ALWAYS_CREATE);
        for (const adv::ScriptSection& section : request.sections) {
            module->AddScriptSection(section.name.c_str(), section.text.data(), section.text.size(), 0);
        }
        module->Build();
        return;
    }
    asIScriptModule* module = engine->GetModule("", asGM_CREATE_IF_NOT_EXISTS);
    const std::string wrapped = "void ExecuteString(){\n" + request.code + "\n;}";
    asIScriptFunction* function = nullptr;
    if (module->CompileFunction("ExecuteString", wrapped.c_str(), -1, 0, &function) >= 0 && function) {
        function->Release();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Ended with the game; and a game already gone before that was set is not waited for.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2 || std::atol(argv[1]) != static_cast<long>(::getppid())) ::_exit(2);
    // A text that ends the compiler leaves no core file, whatever the core pattern.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0);
    if (!kSanitized) {
        const rlimit space{kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &space);
    }

    adv::ScriptMemory::Install();
    asIScriptEngine* engine = asCreateScriptEngine();
    if (!engine) ::_exit(3);
    adv::ConfigureSceneEngine(engine);
    engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, 0);

    std::string body;
    for (;;) {
        unsigned char header[adv::kCompileHeaderBytes];
        if (!ReadAll(header, sizeof header)) break;
        const std::uint32_t length = adv::CompileMessageLength(header);
        if (length > adv::kMaxCompileMessageBytes) break;
        body.resize(length);
        if (!ReadAll(body.data(), body.size())) break;
        const std::optional<adv::CompileRequest> request = adv::ParseCompileRequest(body);
        if (!request) break;
        ArmBudget(request->budgetMilliseconds);
        Compile(engine, *request);
        Disarm();
        const unsigned char answer[] = {1, 0, 0, 0, adv::kCompileFinished};
        if (!SendAll(std::string(reinterpret_cast<const char*>(answer), sizeof answer))) break;
    }
    // Leaves at once: the engine's memory goes with the process.
    ::_exit(0);
}
