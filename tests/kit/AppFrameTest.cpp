/*
 * Calls kit::RunApplication with a built argument list and two hooks that record their calls,
 * checking that it enters the --root folder before the init hook, calls the main hook only after
 * init succeeds, stops before any hook when the folder cannot be entered, and turns tracing on
 * with --trace. Each run resets the core and clears the record of calls first.
 */
#include "kit/AppFrame.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/KitHooks.h"
#include "kit/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> calls;
// Set false only by the failing start-up test, which puts it back to true so later tests see a
// successful init.
bool initResult = true;

bool Init() {
    calls.push_back("init in " + fs::current_path().string());
    Kit::SetApplicationName("frame test");
    return initResult;
}

void Main() {
    calls.push_back(std::string("main ") + (kit::IsHeadless() ? "headless" : "windowed"));
    Kit::Start();
}

// The program name is inserted as argv[0]; argv points into args, which lives until RunApplication
// returns.
int RunFrame(std::vector<std::string> args) {
    kit::ResetCore();
    calls.clear();
    args.insert(args.begin(), "sornel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return kit::RunApplication(static_cast<int>(argv.size()), argv.data(), {.init = Init, .main = Main});
}

std::string Folder(const char* name) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::create_directories(dir);
    // Canonical form, so the path matches the current folder that the init hook records.
    return fs::canonical(dir).string();
}

TEST(AppFrame, EntersTheProgramFolderThenCallsTheHooks) {
    const std::string root = Folder("frame-root");
    EXPECT_EQ(RunFrame({"--headless", "--root", root}), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"init in " + root, "main headless"}));
    // Once the frame returns, BeginScene fails, showing the kit has been ended.
    EXPECT_FALSE(Kit3D::BeginScene()) << "the frame ends the kit";
}

TEST(AppFrame, AFailedStartUpHookEndsTheProgram) {
    initResult = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunFrame({"--headless", "--root", Folder("frame-init")}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: ユーザー初期化に失敗"), std::string::npos);
    EXPECT_EQ(calls.size(), 1u) << "no main hook";
    initResult = true;
}

TEST(AppFrame, AMissingProgramFolderEndsTheProgramBeforeTheHooks) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunFrame({"--headless", "--root", Folder("frame-gone") + "/missing"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot enter the program folder"), std::string::npos);
    EXPECT_TRUE(calls.empty());
}

TEST(AppFrame, TheTraceSwitch) {
    EXPECT_EQ(RunFrame({"--headless", "--root", Folder("frame-trace"), "--trace"}), 0);
    EXPECT_TRUE(kit::TraceEnabled());
}

}  // namespace
