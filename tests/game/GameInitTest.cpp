/*
 * Checks the settings GameInit applies and the order of the seven pack slots. It builds a
 * temporary folder where each loose data folder holds a "probe" file containing its slot index,
 * and each archive holds one entry, "packedN". After InitPackSlots and GameInit, it checks that
 * each entry is readable only through its own slot. It then removes the probes one at a time, so
 * the next slot's probe becomes the one served.
 */
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/SystemMixer.h"
#include "formats/PackSlots.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/MasterVolume.h"
#include "tests/game/GameHarness.h"
#include "tests/game/GameStateTest.h"
#include "tools/pack/PackWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class GameInitSettings : public gametest::GameStateTest {};

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Slot by slot: its loose folder on disk and its archive beside the program.
struct SlotFiles {
    const char* folder;
    const char* pack;
};
// The position in this array is the slot index that ReadPackEntry is given.
constexpr SlotFiles kSlots[] = {
    {"data", "data.bin"},         {"data/map", "map.bin"},         {"data/font", "font.bin"},
    {"data/texture2", "texture2.bin"}, {"data/sound", "sound.bin"}, {"data/script", "script.bin"},
    {"data/texture", "texture.bin"},
};

TEST_F(GameInitSettings, SettingsForTheFrameAndTheSevenPackSlotsInOrder) {
    const fs::path root = fs::path(testing::TempDir()) / "game-init";
    fs::remove_all(root);
    for (int i = 0; i < 7; ++i) {
        // The same name in every folder, each telling its slot; and an entry only its archive has.
        WriteBytes(root / kSlots[i].folder / "probe", Text(std::to_string(i)));
        PackWriter pack;
        std::string error;
        ASSERT_TRUE(pack.Add("packed" + std::to_string(i), Text("x"), &error)) << error;
        WriteBytes(root / kSlots[i].pack, *pack.Build());
    }
    // The fixture base restores the previous current folder once the test ends.
    fs::current_path(root);

    kit::ResetCore();
    // These values differ from the ones asserted below, so the checks show that GameInit replaced
    // them: 320x200 at 30 becomes 640x480 at 60.
    Kit::SetScreenInfo(320, 200, 0);
    Kit::SetFrameRate(30);
    Kit::SetUseOption(0);
    SetSystemMixer(std::make_unique<gametest::NoMixer>());
    InitPackSlots();
    EXPECT_TRUE(GameInit()) << "a missing mixer changes nothing";

    EXPECT_STREQ(Kit::GetApplicationName(), "Sorvin and Nelet V1.11b -Title-");
    EXPECT_EQ(Kit::ScreenWidth(), 640);
    EXPECT_EQ(Kit::ScreenHeight(), 480);
    EXPECT_TRUE(Kit::IsWindowed());
    EXPECT_EQ(Kit::GetFrameRate(), 60);
    EXPECT_EQ(Kit::GetUseOption(), 3u);

    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kSlots[i].folder);
        const std::string entry = "packed" + std::to_string(i);
        EXPECT_TRUE(ReadPackEntry(entry, i, nullptr)) << "slot " << i << " has " << kSlots[i].pack;
        // The same entry asked for in the next slot must fail. For example, slot 6's entry is
        // asked for in slot 0.
        EXPECT_FALSE(ReadPackEntry(entry, (i + 1) % 7, nullptr));
        // The lowest slot that still has the loose name serves it.
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(LoadFile("probe", &bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::to_string(i));
        // Removing this probe makes slot i + 1 serve "probe" on the next pass. After data/probe is
        // gone, for instance, the read returns "1".
        fs::remove(root / kSlots[i].folder / "probe");
    }
    ReleasePackSlots();
    SetSystemMixer(nullptr);
}

}  // namespace
