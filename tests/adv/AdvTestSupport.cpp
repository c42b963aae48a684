/*
 * Builds the fixture the story-scene tests share. SetUp enters a scratch folder, registers the
 * game's data folders as plain folders, turns tracing on with standard output captured, clears the
 * mouse blocks and the script globals, and saves the loader and memory limits that tests may
 * change. TearDown restores those limits, ends the kit and leaves the folder. Between the two, a
 * test calls StartKit before any frame, writes scripts, sheets and sounds under root_, and steps
 * hosts made by MakeHost or LoadHost. Scripts report through note, which appends to the
 * process-wide Notes list.
 */
#include "AdvTestSupport.h"

#include "formats/PackSlots.h"
#include "source/adv/compile/CompileHelper.h"
#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/KitInput.h"
#include "kit/Trace.h"
#include "kit/render/Picture.h"
#include "source/adv/memory/RunHeap.h"
#include "source/adv/ScriptGlobals.h"
#include "source/adv/memory/ScriptMemory.h"
#include "source/adv/types/ScriptStrings.h"
#include "source/adv/SpriteManager.h"
#include "source/task/InputGlobals.h"
#include "tools/audio/OggWriter.h"
#include "tools/image/LagWriter.h"

#include <angelscript.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

namespace advtest {

using namespace AngelScript;

// A function-local static, so one list serves the whole process; ResetScriptGlobals empties it at
// every set-up and tear-down.
std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

namespace {

// Bound with the generic calling convention: argument 0 is the address of the script string, which
// is copied into the list.
void Note(asIScriptGeneric* gen) { Notes().push_back(adv::CopyScriptString(gen->GetArgAddress(0))); }

// Story-scene values outlive every host: each test starts from those of a fresh program.
void ResetScriptGlobals() {
    Notes().clear();
    adv::ScriptSpeed = 4.0f;
    adv::ScriptDeltaTime = 0.0f;
    adv::ScriptTotalTime = 0.0f;
    adv::AsyncExecutionCounter = 0;
}

}  // namespace

// Creates missing folders and truncates any old file. ASSERT_TRUE here returns only from this
// helper on failure; the test is marked failed and goes on.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

void AdvTest::SetUp() {
    root_ = folder_.Enter("sornel-adv");
    InitPackSlots();
    // The game's lookup folders, without their archives.
    const char* folders[] = {"data", "data\\map", "data\\font", "data\\texture2", "data\\sound", "data\\script",
                             "data\\texture"};
    // Pack slot n gets folders[n], each with an empty archive name.
    for (int slot = 0; slot < 7; ++slot) RegisterPack(slot, folders[slot], "");
    kit::SetTraceEnabled(true);
    ::testing::internal::CaptureStdout();
    MouseNow = {};
    MousePrev = {};
    ResetScriptGlobals();
    // Tests may point the helper elsewhere; each test starts with the built one.
    adv::CompileHelper::ProgramPath = SORNEL_COMPILE_HELPER;
    // Tests change these static limits; TearDown puts back the values saved here.
    runawayLimit_ = adv::CScriptLoader::RunawayLimitSeconds;
    compileLimit_ = adv::CScriptLoader::CompileLimitSeconds;
    memoryBudget_ = adv::ScriptMemory::Budget;
    runBound_ = adv::RunHeap::Bound;
}

void AdvTest::TearDown() {
    // Standard output was captured, assertion messages included: show it when they matter.
    const std::string rest = ::testing::internal::GetCapturedStdout();
    // rest holds only what came after the last Traces call, so both parts are printed.
    if (HasFailure()) std::fputs((traces_ + rest).c_str(), stderr);
    kit::SetTraceEnabled(false);
    adv::CScriptLoader::RunawayLimitSeconds = runawayLimit_;
    adv::CScriptLoader::CompileLimitSeconds = compileLimit_;
    adv::ScriptMemory::Budget = memoryBudget_;
    adv::RunHeap::Bound = runBound_;
    // The kit ends while the scratch folder is still current; the script globals are then cleared
    // again for the next test.
    Kit::End();
    folder_.Leave();
    ResetScriptGlobals();
}

// Taking the captured output ends the capture, so it is restarted at once; traces_ keeps
// everything gathered so far.
std::string AdvTest::Traces() {
    traces_ += ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    return traces_;
}

void AdvTest::StartKit(const std::string& inputScript, int frameRate,
                       std::function<void(const kit::FrameBuffer&)> onPresent) {
    kit::ResetCore();
    kit::headless::Settings settings;
    settings.onPresent = std::move(onPresent);
    std::string error;
    ASSERT_TRUE(kit::ParseInputScript(inputScript, settings.script, error)) << error;
    kit::headless::Install(std::move(settings));
    Kit::SetFrameRate(frameRate);
    ASSERT_TRUE(Kit::Start());
    // The render states the game sets once at start-up.
    Kit3D::SetAlphaTestEnable(true);
    Kit3D::SetBlendingType(1);
    ASSERT_TRUE(Kit::SyncFrame(0));
}

void AdvTest::WriteScript(const std::string& name, std::string_view text) {
    WriteFile(root_ / "data" / "script" / name, text);
}

std::unique_ptr<adv::CScriptLoader> AdvTest::MakeHost() {
    auto host = std::make_unique<adv::CScriptLoader>();
    // AngelScript returns a negative code on failure and a function id otherwise.
    EXPECT_GE(host->Engine()->RegisterGlobalFunction("void note(const string &in)", asFUNCTION(Note), asCALL_GENERIC),
              0);
    return host;
}

std::unique_ptr<adv::CScriptLoader> AdvTest::LoadHost(std::string_view text) {
    WriteScript("test.as", text);
    auto host = MakeHost();
    EXPECT_EQ(host->LoadScript("test.as"), 0);
    // On a failed build the traces gathered so far are printed with the failure.
    EXPECT_GE(host->Build(), 0) << Traces();
    return host;
}

void AdvTest::WriteSheet(const std::string& file, const std::string& entry, int w, int h, std::uint32_t argb) {
    kit::Picture picture{w, h, kit::PixelVector(std::size_t(w) * std::size_t(h), argb)};
    // The frame colour keeps the alpha and halves red, green and blue; the mask drops the bits
    // that shift across channels, so 0xFF80C040 gives 0xFF406020.
    const std::uint32_t edge = (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) picture.argb[std::size_t(y) * std::size_t(w) + std::size_t(x)] = edge;
        }
    }
    const LagEntry entries[] = {LagEntryFromPicture(entry, picture, 1)};
    std::string error;
    const auto lag = BuildLag(entries, &error);
    ASSERT_TRUE(lag) << error;
    WriteFile(root_ / "data" / "texture" / file, std::string_view(reinterpret_cast<const char*>(lag->data()), lag->size()));
}

void AdvTest::WriteSound(const std::string& file, double seconds) {
    audio::Pcm pcm;
    pcm.rate = 22050;
    // 0.5 seconds at 22050 Hz gives 11025 samples of a 440 Hz sine at amplitude 8000.
    const int frames = static_cast<int>(seconds * pcm.rate);
    for (int i = 0; i < frames; ++i)
        pcm.samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / pcm.rate)));
    std::filesystem::create_directories(root_ / "data" / "sound");
    ASSERT_TRUE(audio::WriteOggFile((root_ / "data" / "sound" / file).string(), pcm));
}

bool AdvTest::DrawnFrame(adv::CScriptLoader& host) {
    Kit::SyncFrame(0);
    KitInput::GetMouseData(&MouseNow);
    const bool over = host.Update();
    // The target is cleared to opaque black after the update; a scene that is over is not drawn.
    Kit3D::Clear(Kit3D::kClearTarget, 0xFF000000u);
    if (!over) adv::CSpriteManager::Get().RenderFrame();
    // MouseNow becomes the previous block only after the update, so during the update MousePrev
    // still holds the last frame's block.
    MousePrev = MouseNow;
    return over;
}

bool AdvTest::Frame(adv::CScriptLoader& host) {
    Kit::SyncFrame(0);
    KitInput::GetMouseData(&MouseNow);
    const bool over = host.Update();
    MousePrev = MouseNow;
    return over;
}

int AdvTest::FramesUntilOver(adv::CScriptLoader& host, int limit) {
    // Frames are counted from 1; a limit below 1 returns -1 without running a frame.
    for (int frame = 1; frame <= limit; ++frame) {
        if (Frame(host)) return frame;
    }
    return -1;
}

}  // namespace advtest
