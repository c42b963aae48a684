#include "AdvTestSupport.h"

#include "formats/PackSlots.h"
#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/KitInput.h"
#include "kit/Trace.h"
#include "source/adv/ScriptStrings.h"
#include "source/task/InputGlobals.h"

#include <angelscript.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace advtest {

using namespace AngelScript;

std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

namespace {

void Note(asIScriptGeneric* gen) { Notes().push_back(adv::CopyScriptString(gen->GetArgAddress(0))); }

}  // namespace

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

void AdvTest::SetUp() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "sornel-adv-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    InitPackSlots();
    kit::SetTraceEnabled(true);
    ::testing::internal::CaptureStdout();
    MouseNow = {};
    MousePrev = {};
}

void AdvTest::TearDown() {
    // Standard output was captured, assertion messages included: show it when they matter.
    const std::string rest = ::testing::internal::GetCapturedStdout();
    if (HasFailure()) std::fputs((traces_ + rest).c_str(), stderr);
    kit::SetTraceEnabled(false);
    Kit::End();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
}

std::string AdvTest::Traces() {
    traces_ += ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    return traces_;
}

void AdvTest::StartKit(const std::string& inputScript, int frameRate) {
    kit::ResetCore();
    kit::headless::Settings settings;
    std::string error;
    ASSERT_TRUE(kit::ParseInputScript(inputScript, settings.script, error)) << error;
    kit::headless::Install(std::move(settings));
    Kit::SetFrameRate(frameRate);
    ASSERT_TRUE(Kit::Start());
    ASSERT_TRUE(Kit::SyncFrame(0));
}

void AdvTest::WriteScript(const std::string& name, std::string_view text) {
    WriteFile(root_ / "data" / "script" / name, text);
}

std::unique_ptr<adv::CScriptLoader> AdvTest::MakeHost() {
    auto host = std::make_unique<adv::CScriptLoader>();
    EXPECT_GE(host->Engine()->RegisterGlobalFunction("void note(const string &in)", asFUNCTION(Note), asCALL_GENERIC),
              0);
    return host;
}

std::unique_ptr<adv::CScriptLoader> AdvTest::LoadHost(std::string_view text) {
    WriteScript("test.as", text);
    auto host = MakeHost();
    EXPECT_EQ(host->LoadScript("test.as"), 0);
    EXPECT_GE(host->Build(), 0) << Traces();
    return host;
}

bool AdvTest::Frame(adv::CScriptLoader& host) {
    Kit::SyncFrame(0);
    KitInput::GetMouseData(&MouseNow);
    const bool over = host.Update();
    MousePrev = MouseNow;
    return over;
}

int AdvTest::FramesUntilOver(adv::CScriptLoader& host, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        if (Frame(host)) return frame;
    }
    return -1;
}

}  // namespace advtest
