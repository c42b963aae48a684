/*
 * Runs a program from its command line to its exit status. ParseOptions fills an Options record
 * and refuses any option that lacks the one it needs. RunApplication then sets up tracing and
 * installs either the headless backend (after reading the input script and preparing the capture
 * folder) or the SDL one. Next it makes the program folder current, runs the program's own option
 * check and takes the instance lock; only then does it call init, open the window and call main.
 * Two local guards undo the data-log sink and the pack slots on every later return.
 */
#include "AppFrame.h"

#include "ErrorBox.h"
#include "Headless.h"
#include "InstanceLock.h"
#include "Kit.h"
#include "KitCore.h"
#include "Trace.h"
#include "formats/DataLog.h"
#include "formats/PackSlots.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace kit {

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string root;
    bool headless = false;
    std::int64_t frames = 0;
    std::string input;
    std::string capture;
    std::optional<std::int64_t> captureEvery;
    bool captureQuads = false;
    bool noPixels = false;
    bool trace = false;
    bool help = false;
};

// The program's own usage lines go before --trace. A refused option prints this to standard error,
// --help to standard output.
void Usage(std::FILE* out, const char* program, const char* programOptions) {
    std::fprintf(out,
                 "usage: %s [OPTION]...\n"
                 "  --root DIR         use DIR as the program folder (data, packs, savedata)\n"
                 "  --headless         run without a window\n"
                 "  --frames N         quit after N presented frames\n"
                 "  --input FILE       headless: play the input script FILE\n"
                 "  --capture DIR      headless: write every presented frame to DIR as PNG\n"
                 "  --capture-every N  with --capture: only every N-th frame as PNG (all hashed)\n"
                 "  --capture-quads    with --capture: each PNG frame's rendered quads as text beside it\n"
                 "  --no-pixels        headless: shade no pixel (frames stay blank), for long scripted runs\n"
                 "%s"
                 "  --trace            print trace lines (also SORNEL_TRACE=1)\n"
                 "  --help             show this and quit\n",
                 program, programOptions);
}

// A whole decimal number in [low, high], or nothing.
std::optional<std::int64_t> Number(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t n = 0;
    // from_chars refuses a leading '+' or space, and the end check refuses trailing text: "12x"
    // stops at 'x' and fails. An empty text also fails, and a value beyond int64 fails as out of
    // range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < low || n > high) return std::nullopt;
    return n;
}

// False with `error` naming the option that cannot be taken.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like, so "--root --headless" makes
        // "--headless" the root; advancing i keeps that value from being read again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--root") {
            if (!value(o.root)) return false;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            const auto n = Number(text, 1, std::numeric_limits<std::int64_t>::max());
            if (!n) {
                error = "--frames: a whole number of at least 1, not \"" + text + "\"";
                return false;
            }
            o.frames = *n;
        } else if (arg == "--input") {
            if (!value(o.input)) return false;
        } else if (arg == "--capture") {
            if (!value(o.capture)) return false;
        } else if (arg == "--capture-every") {
            if (!value(text)) return false;
            o.captureEvery = Number(text, 1, 1000000);
            if (!o.captureEvery) {
                error = "--capture-every: a whole number from 1 to 1000000, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--capture-quads") {
            o.captureQuads = true;
        } else if (arg == "--no-pixels") {
            o.noPixels = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--help") {
            o.help = true;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    // Scripted input and capture belong to the headless kit; the capture's own options to a
    // capture.
    const char* needsHeadless = !o.input.empty()     ? "--input"
                                : !o.capture.empty() ? "--capture"
                                : o.noPixels         ? "--no-pixels"
                                                     : nullptr;
    // Checked after the loop, so option order does not matter. Only the first lacking option is
    // named, in the order --input, --capture, --no-pixels.
    if (needsHeadless && !o.headless) {
        error = std::string(needsHeadless) + " needs --headless";
        return false;
    }
    const char* needsCapture = o.captureEvery ? "--capture-every" : o.captureQuads ? "--capture-quads" : nullptr;
    if (needsCapture && o.capture.empty()) {
        error = std::string(needsCapture) + " needs --capture";
        return false;
    }
    return true;
}

// Input scripts are short text; anything this large is not one.
constexpr std::uintmax_t kMaxInputScriptBytes = 16u << 20;

// The input script's text, or an error: only a regular file of a sane size is read.
bool ReadInputScript(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // fs::status follows symbolic links, and a missing path gives "cannot read" like any other
    // status error.
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "cannot read";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read";
        return false;
    }
    // Stops one chunk past the limit, whatever size the file claimed when it was checked.
    char chunk[65536];
    text.clear();
    // At most the limit plus one chunk is ever kept. The short last read sets failbit but still
    // reports its bytes, which are appended before a read of 0 ends the loop: 100000 bytes arrive
    // as 65536, then 34464.
    while (text.size() <= kMaxInputScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read";
        return false;
    }
    if (text.size() > kMaxInputScriptBytes) {
        error = "larger than 16 MiB, not an input script";
        return false;
    }
    return true;
}

// Makes the capture folder and checks that the run can write there (the caption log is
// opened the way the headless kit appends to it).
bool PrepareCaptureFolder(const std::string& folder, std::string& absolute) {
    std::error_code ec;
    // fs::absolute reuses ec, so the is_directory test decides whether the folders were made.
    fs::create_directories(folder, ec);
    absolute = fs::absolute(folder, ec).string();
    if (ec || !fs::is_directory(absolute, ec)) return false;
    // Append mode creates captions.txt when it is missing and keeps any earlier lines.
    std::ofstream probe(absolute + "/captions.txt", std::ios::app);
    return probe.good();
}

// The file layer's messages are trace lines, one per message.
void TraceDataLog(std::string_view sjis) {
    std::string line(sjis);
    line.push_back('\n');
    Trace(line);
}

std::string ProgramFolder(const std::string& root) {
    std::error_code ec;
    // A relative --root is resolved against the starting directory. Otherwise the executable's
    // folder comes from the Linux /proc/self/exe link, and an empty result ends the run in the
    // caller.
    if (!root.empty()) return fs::absolute(root, ec).lexically_normal().string();
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

int RunApplication(int argc, char** argv, const Application& application) {
    const char* program = argc > 0 ? argv[0] : "sornel";
    const char* programOptions = application.optionsUsage ? application.optionsUsage : "";
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        Usage(stderr, program, programOptions);
        return 2;
    }
    if (options.help) {
        Usage(stdout, program, programOptions);
        // Help still exits with 1 when standard output cannot be flushed.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    SetTraceEnabled(options.trace);
    EnableTraceFromEnvironment();
    SetDataLogSink(&TraceDataLog);
    // Clears the sink on every return from here on. It is declared before the pack-slot guard, so
    // it is destroyed after it, and ReleasePackSlots' messages still reach the trace.
    struct DataLogGuard {
        ~DataLogGuard() { SetDataLogSink(nullptr); }
    } dataLog;

    if (options.headless) {
        headless::Settings settings;
        if (!options.input.empty()) {
            std::string text;
            // Read before the folder change, so a relative path counts from the starting
            // directory. Parsing runs only after a good read, and both steps fill `error`.
            if (!ReadInputScript(options.input, text, error) || !ParseInputScript(text, settings.script, error)) {
                std::fprintf(stderr, "%s: %s\n", options.input.c_str(), error.c_str());
                return 2;
            }
        }
        // captureDir gets the absolute path, so the later change to the program folder does not
        // move where the frames go.
        if (!options.capture.empty() && !PrepareCaptureFolder(options.capture, settings.captureDir)) {
            std::fprintf(stderr, "%s: cannot write frames to this folder\n", options.capture.c_str());
            return 2;
        }
        settings.captureEvery = static_cast<int>(options.captureEvery.value_or(1));
        settings.captureQuads = options.captureQuads;
        settings.drawPixels = !options.noPixels;
        headless::Install(std::move(settings));
    } else {
        UseBackend(MakeSdlBackend());
    }
    SetFrameLimit(options.frames);

    const std::string folder = ProgramFolder(options.root);
    std::error_code ec;
    // The comma expression changes directory, then tests the error it set. An empty folder
    // (executable not found) or a failed change ends the run with 1.
    if (folder.empty() || (fs::current_path(folder, ec), ec)) {
        ShowErrorBox("cannot enter the program folder " + folder);
        return 1;
    }
    // Runs after the folder change, so paths in the program's options resolve inside it. A refusal
    // exits with 2 like a bad frame option, but without the usage.
    if (application.checkOptions && !application.checkOptions(error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    // Taken before the start-up hook, which may already read and write the save files.
    InstanceLock lock(application.saveFolder);
    switch (lock.Acquire(folder, error)) {
        case InstanceLock::Result::Acquired: break;
        case InstanceLock::Result::HeldElsewhere: ShowErrorBox("２重起動は許可されてません"); return 1;
        case InstanceLock::Result::Failed: ShowErrorBox("cannot lock the program folder: " + error); return 1;
    }

    // From here the guard below releases the pack slots on every return, failed init and failed
    // window included.
    InitPackSlots();
    struct PackSlotsGuard {
        ~PackSlotsGuard() { ReleasePackSlots(); }
    } packSlots;
    // Called without a null check, so an Application must set both init and main.
    if (!application.init()) {
        ShowErrorBox("ユーザー初期化に失敗");
        return 1;
    }
    // Read only after init, so init decides the name, size and windowed mode used.
    WindowSettings window;
    window.caption = Kit::GetApplicationName();
    window.width = Kit::ScreenWidth();
    window.height = Kit::ScreenHeight();
    window.windowed = Kit::IsWindowed();
    if (!CurrentBackend().OpenWindow(window, error)) {
        ShowErrorBox("cannot open the window: " + error);
        return 1;
    }

    application.main();
    Kit::End();
    // Kit::End comes first. The headless CloseWindow then flushes any buffered frame hashes, so a
    // failure there still counts in CaptureFailed below.
    CurrentBackend().CloseWindow();
    // Status is 1 when the kit failed to start or a headless capture lost a file; CaptureFailed is
    // false for any other backend.
    return Core().startFailed || headless::CaptureFailed() ? 1 : 0;
}

}  // namespace kit
