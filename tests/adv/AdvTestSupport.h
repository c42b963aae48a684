#pragma once
// Shared by the story-scene tests: each test runs in a fresh program folder made current,
// on the headless kit, with hosts whose scripts can report through `note(string)`.

#include "kit/render/FrameBuffer.h"
#include "source/adv/ScriptLoader.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace advtest {

// Everything the scripts of this process passed to `note`, in order.
std::vector<std::string>& Notes();

void WriteFile(const std::filesystem::path& path, std::string_view bytes);

class AdvTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the headless kit with an input script at a frame rate and runs its first sync,
    // so that every later frame moves the clock by exactly one frame period; `onPresent` sees
    // every frame the game presents.
    void StartKit(const std::string& inputScript = "", int frameRate = 60,
                  std::function<void(const kit::FrameBuffer&)> onPresent = {});
    // A script file in the program's script folder.
    void WriteScript(const std::string& name, std::string_view text);
    // A host with `note` registered, before anything is loaded.
    std::unique_ptr<adv::CScriptLoader> MakeHost();
    // Writes the script as test.as, then makes a host that loads and builds it.
    std::unique_ptr<adv::CScriptLoader> LoadHost(std::string_view text);
    // One game frame: sync, this frame's mouse block, the host's update, and the block kept
    // as the previous one. The host's result.
    bool Frame(adv::CScriptLoader& host);
    // Frames until the host reports the scene over; how many it took, or -1 after `limit`.
    int FramesUntilOver(adv::CScriptLoader& host, int limit = 100);

    // A LAG archive in the program's texture folder with one entry: a w x h picture of one
    // colour, with a darker one-pixel frame so that its edges show.
    void WriteSheet(const std::string& file, const std::string& entry, int w, int h, std::uint32_t argb);
    // A short Ogg tone in the program's sound folder.
    void WriteSound(const std::string& file, double seconds = 0.5);
    // One frame as the story-scene task draws it: the host's update, then (unless the scene
    // is over) the cleared frame with the story scene drawn over it. The host's result.
    bool DrawnFrame(adv::CScriptLoader& host);

    // Trace lines written since the test began (tracing is on in every test).
    std::string Traces();

    testsupport::ScratchFolder folder_;
    std::filesystem::path root_;
    double runawayLimit_ = 0.0;
    double compileLimit_ = 0.0;
    std::size_t memoryBudget_ = 0;
    std::size_t runBound_ = 0;
    std::string traces_;
};

}  // namespace advtest
