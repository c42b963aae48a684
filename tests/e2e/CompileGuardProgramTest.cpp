// The real game trying its story scenes' texts in its compile helper: a new game's opening scene
// is replaced by a text the compiler cannot finish or that ends it, and the game must go on to
// the stage select, leave nothing behind when killed, and write no core file.

#include "tests/e2e/Process.h"
#include "tests/e2e/ScratchProgramFolder.h"
#include "tests/e2e/XWindows.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kGame = SORNEL_GAME_BINARY;
const std::string kGameFolder = fs::path(kGame).parent_path().string();
const std::string kHelperName = "sornel-compile-trial";

// A new game from the title: the opening story scene, clicked through to the stage select, where
// the window is closed.
constexpr const char* kNewGame = "10 move 100 150\n20 press left\n21 release left\n50 press left\n51 release left\n"
                                 "70 move 200 150\n72 press left\n73 release left\n"
                                 "80 clickwait 20 Stage Select - W1 -\n30 close\n";

const std::string kNestedBrackets = std::string(20000, '(') + "1" + std::string(20000, ')');

std::string NestedTemplates(int depth) {
    std::string nested = "int";
    for (int i = 0; i < depth; ++i) nested = "array<" + nested + ">";
    return nested;
}

// A program folder whose data is the sample data set's, but for its opening scene's script.
std::string StoryFolder(const std::string& name, const std::string& opening) {
    const std::string root = e2e::FreshFolder(name);
    const fs::path data = fs::path(kGameFolder) / "data";
    fs::create_directories(fs::path(root) / "data" / "script");
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename() == "script") continue;
        fs::create_symlink(entry.path(), fs::path(root) / "data" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(data / "script")) {
        if (entry.path().filename() == "Opening.as") continue;
        fs::create_symlink(entry.path(), fs::path(root) / "data" / "script" / entry.path().filename());
    }
    std::ofstream(fs::path(root) / "data" / "script" / "Opening.as", std::ios::binary) << opening;
    fs::create_directory_symlink(fs::path(kGameFolder) / "editmap", fs::path(root) / "editmap");
    fs::create_directories(fs::path(root) / "savedata");
    std::ofstream(fs::path(root) / "input.txt") << kNewGame;
    return root;
}

// Plays a new game from the title to the stage select; the game's exit status and its output.
std::optional<int> PlayNewGame(const std::string& game, const std::string& root, std::string& out) {
    e2e::Child child = e2e::Start({game, "--headless", "--trace", "--no-pixels", "--root", root, "--input",
                                   root + "/input.txt", "--frames", "20000"},
                                  e2e::kNoDisplay);
    const std::optional<int> status = e2e::Wait(child, 180s);
    out = e2e::ReadFile(child.stdoutPath) + e2e::ReadFile(child.stderrPath);
    return status;
}

// The compile helpers started by the game `parent`, found by their command line.
std::vector<pid_t> HelpersOf(pid_t parent) {
    std::vector<pid_t> helpers;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string program, argument;
        if (!std::getline(in, program, '\0') || !std::getline(in, argument, '\0')) continue;
        if (fs::path(program).filename() != kHelperName || argument != std::to_string(parent)) continue;
        // A helper that has ended but is not yet reaped counts as gone.
        std::ifstream stat(entry.path() / "stat");
        std::string number, name, state;
        if (stat >> number >> name >> state && state != "Z") helpers.push_back(std::stoi(pid));
    }
    return helpers;
}

// A game killed while its helper compiles templates nested 40 deep (which would take the compiler
// far past the limit) leaves no process behind, and the next game starts in the same folder.
TEST(CompileGuardProgram, AGameKilledDuringATrialLeavesNothingBehind) {
    const std::string root = StoryFolder("killed", "void main() { " + NestedTemplates(40) + " a; }\n");
    e2e::Child game = e2e::Start({kGame, "--headless", "--trace", "--no-pixels", "--root", root, "--input",
                                  root + "/input.txt", "--frames", "20000"},
                                 e2e::kNoDisplay);
    // The opening's scripts are loaded, and then tried.
    for (auto waited = 0ms; waited < 60s; waited += 10ms) {
        if (e2e::ReadFile(game.stdoutPath).find("Loading 'Opening.as'") != std::string::npos) break;
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(300ms);
    const pid_t pid = game.pid;
    ASSERT_EQ(HelpersOf(pid).size(), 1u) << e2e::ReadFile(game.stdoutPath);
    // Killed as a desktop's force-quit would.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    EXPECT_EQ(e2e::Wait(game, 10s), std::nullopt);
    const auto killed = std::chrono::steady_clock::now();
    while (!HelpersOf(pid).empty() && std::chrono::steady_clock::now() - killed < 1s) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(HelpersOf(pid).empty()) << "the helper outlived the game by a second";

    e2e::Child next = e2e::Start({kGame, "--headless", "--frames", "5", "--root", root}, e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(next, 60s), std::optional<int>(0)) << e2e::ReadFile(next.stderrPath);
}

// A text that ends the compiler is refused, naming the scene's scripts; the story goes on, and
// no core file is written, with core files on.
TEST(CompileGuardProgram, ATextThatEndsTheCompilerIsRefusedAndLeavesNoCoreFile) {
    const std::string root = StoryFolder("crash", "void main() { int a = " + kNestedBrackets + "; }\n");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
    const rlimit on{before.rlim_max, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &on), 0);
    std::string out;
    const std::optional<int> status = PlayNewGame(kGame, root, out);
    ::setrlimit(RLIMIT_CORE, &before);
    EXPECT_EQ(status, std::optional<int>(0)) << out;
    EXPECT_NE(out.find("build: the compiler failed on the scene's scripts; refused"), std::string::npos) << out;
    EXPECT_NE(out.find("input: waited for caption"), std::string::npos) << "the story did not go on\n" << out;
    for (const std::string& folder : {root, fs::current_path().string(), kGameFolder}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_NE(entry.path().filename().string().rfind("core", 0), 0u) << entry.path();
        }
    }
}

// A game with no helper beside it tries nothing: the nested brackets that would end the game's
// own compiler are refused untried, with a trace line naming the missing program, and the story
// goes on.
TEST(CompileGuardProgram, WithoutItsHelperTheGameRefusesTheTextAndGoesOn) {
    const std::string alone = e2e::FreshFolder("game-alone");
    fs::copy_file(kGame, fs::path(alone) / "sornel");
    const std::string root = StoryFolder("no-helper", "void main() { int a = " + kNestedBrackets + "; }\n");
    std::string out;
    EXPECT_EQ(PlayNewGame(alone + "/sornel", root, out), std::optional<int>(0)) << out;
    EXPECT_NE(out.find("build: the compile helper '" + alone + "/" + kHelperName +
                       "' could not be started (No such file or directory); the scene's scripts refused untried"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("input: waited for caption"), std::string::npos) << "the story did not go on\n" << out;
}

// A windowed game with sound on tries its opening (which passes) and the code string it
// registers (which ends the compiler, and is refused), and goes on to the stage select with its
// X connection whole. Runs itself under xvfb-run, where WindowedUnderXvfb does the work.
TEST(CompileGuardProgram, AWindowedGameTriesItsTextsAndGoesOn) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    e2e::ExpectPassesUnderXvfb("CompileGuardProgram.WindowedUnderXvfb", {}, 300s);
}

TEST(CompileGuardProgram, WindowedUnderXvfb) {
    if (!std::getenv("SORNEL_E2E_UNDER_XVFB")) GTEST_SKIP() << "runs inside AWindowedGameTriesItsTextsAndGoesOn";
    e2e::XWindows x;
    ASSERT_TRUE(x.Connected());
    const std::string root = StoryFolder("windowed", "void main() { RegisterAsyncExecute('int a = " + kNestedBrackets +
                                                         ";'); suspend(); suspend(); }\n");
    // Libraries that SDL loads at run time leave allocations LeakSanitizer cannot attribute.
    e2e::Child game = e2e::Start({kGame, "--trace", "--root", root},
                                 {{"ASAN_OPTIONS", "detect_leaks=0"}, {"SDL_AUDIODRIVER", "dummy"}});
    const std::uint64_t title = x.WaitForWindow("Sorvin and Nelet V1.11b -Title-", 60s);
    ASSERT_NE(title, 0u) << e2e::ReadFile(game.stderrPath);
    int left = 0, top = 0;
    ASSERT_TRUE(x.Origin(title, left, top));
    auto click = [&](int px, int py) {
        x.MovePointer(left + px, top + py);
        e2e::Child tool = e2e::Start({"/usr/bin/env", "xdotool", "click", "1"}, {});
        e2e::Wait(tool, 30s);
        std::this_thread::sleep_for(700ms);
    };
    // Past the title's opening to its start item, then slot A: a new game's opening scene.
    for (int tries = 0; tries < 20; ++tries) {
        if (e2e::ReadFile(game.stdoutPath).find("adv begin") != std::string::npos) break;
        click(100, 150);
        if (e2e::ReadFile(game.stdoutPath).find("adv begin") != std::string::npos) break;
        click(200, 150);
    }
    const std::uint64_t select = x.WaitForWindow("Sorvin and Nelet V1.11b Stage Select - W1 - Quellwood", 60s);
    EXPECT_NE(select, 0u) << e2e::ReadFile(game.stdoutPath);
    x.Close(select ? select : title);
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
    const std::string out = e2e::ReadFile(game.stdoutPath);
    EXPECT_NE(out.find("async execution: the compiler failed on a code string; refused"), std::string::npos) << out;
    EXPECT_EQ(out.find("build: "), std::string::npos) << "the opening's scripts passed\n" << out;
    const std::string said = e2e::ReadFile(game.stderrPath);
    EXPECT_EQ(said.find("X Error"), std::string::npos) << said;
    EXPECT_EQ(said.find("I/O error"), std::string::npos) << said;
}

}  // namespace
