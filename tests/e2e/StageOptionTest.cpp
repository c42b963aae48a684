// The game's --stage option: which files it plays, and when a clear is saved.

#include "Process.h"
#include "ScratchProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kGame = SORNEL_GAME_BINARY;
const std::string kGameFolder = fs::path(kGame).parent_path().string();
const std::string kMapSources = SORNEL_MAP_SOURCES;

// Each "./" more makes a path longer, not another file.
std::string Lengthened(const std::string& path) {
    std::string longer;
    while (longer.size() < 100) longer += "./";
    return longer + path;
}

// A file that is no map would start an empty stage and end as if all went well; a map whose
// path the game cannot hold would play under a cut-off name.
TEST(StageOption, AFileThatIsNoMapIsRefused) {
    const std::string root = e2e::FreshFolder("stage-no-map");
    fs::copy_file(kGameFolder + "/editmap/lesson01.bin", root + "/lesson.bin");
    const struct {
        std::string path;
        std::string said;
    } cases[] = {
        {"/etc/passwd", "not a stage map"},
        {"/proc/self/status", "not a stage map"},
        {kMapSources + "/mainmap/1-1.txt", "not a stage map"},
        {Lengthened("lesson.bin"), "a map outside data/mainmap and data/bossmap needs a path of at most 99 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        e2e::Child game =
            e2e::Start({kGame, "--headless", "--frames", "3", "--root", root, "--stage", c.path}, e2e::kNoDisplay);
        EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(2));
        const std::string said = e2e::ReadFile(game.stderrPath);
        EXPECT_NE(said.find("--stage " + c.path + ": " + c.said), std::string::npos) << said;
    }
}

// The save files, by name, that a run of `route` on the map `stage` leaves in `root`.
std::map<std::string, std::string> SavesOfRoute(const std::string& root, const std::string& stage,
                                                const std::string& route) {
    fs::remove_all(root + "/savedata");
    fs::create_directories(root + "/savedata");
    e2e::Child game = e2e::Start({kGame, "--headless", "--no-pixels", "--root", root, "--stage", stage, "--input",
                                  kMapSources + "/" + route + ".route", "--frames", "2300", "--seed", "1"},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 300s);
    EXPECT_EQ(status, std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
    std::map<std::string, std::string> saves;
    for (const auto& entry : fs::directory_iterator(root + "/savedata"))
        saves[entry.path().filename().string()] = e2e::ReadFile(entry.path().string());
    return saves;
}

std::string Names(const std::map<std::string, std::string>& saves) {
    std::string names = "{";
    for (const auto& [name, bytes] : saves) names += " " + name + " (" + std::to_string(bytes.size()) + " bytes)";
    return names + " }";
}

// A story stage or boss map is one by the file, however its path is spelled: its clear saves
// exactly what the stage select's spelling saves. A copy elsewhere is a lesson and saves nothing.
TEST(StageOption, AStoryMapIsOneHoweverItsPathIsSpelled) {
    const std::string root = e2e::ScratchProgramFolder(kGameFolder, "stage-spelling");
    fs::create_directories(root + "/other");
    fs::create_symlink(root + "/data/mainmap/1-1.bin", root + "/other/link.bin");
    fs::copy_file(root + "/data/mainmap/1-1.bin", root + "/other/copy.bin");

    const std::map<std::string, std::string> firstStage = SavesOfRoute(root, "data/mainmap/1-1.bin", "mainmap/1-1");
    ASSERT_EQ(firstStage.size(), 4u) << "flagA, countA, flagM and flagS";
    const std::map<std::string, std::string> firstBoss = SavesOfRoute(root, "data/bossmap/pellun.bin", "bossmap/pellun");
    ASSERT_EQ(firstBoss.size(), 4u);
    ASSERT_NE(firstBoss, firstStage);
    const std::map<std::string, std::string> nothing;

    const struct {
        std::string stage;
        std::string route;
        const std::map<std::string, std::string>& saves;
    } cases[] = {
        {root + "/data/mainmap/1-1.bin", "mainmap/1-1", firstStage},
        {"./data/mainmap/../mainmap//1-1.bin", "mainmap/1-1", firstStage},
        {"other/link.bin", "mainmap/1-1", firstStage},
        {Lengthened("data/mainmap/1-1.bin"), "mainmap/1-1", firstStage},
        {root + "/DATA/BossMap/Pellun.BIN", "bossmap/pellun", firstBoss},
        {"other/copy.bin", "mainmap/1-1", nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::map<std::string, std::string> saves = SavesOfRoute(root, c.stage, c.route);
        EXPECT_TRUE(saves == c.saves) << "saved " << Names(saves) << ", not " << Names(c.saves) << " as the story's path saves";
    }
    if (!HasFailure()) fs::remove_all(root);
}

// A path from the command line is the host's own and opened as given, though the UTF-8 bytes of
// "é" and "ü" would also read as two katakana each in the game's Shift-JIS names. Every file
// of the stage is read by that path: the map, its name in the caption, and its own boss data
// file beside it, without whose points for Kovvi the route cannot clear. The absolute path goes
// through the game's working folder, the program folder, so that it stays short enough for
// StagePath wherever the test's folders lie.
TEST(StageOption, AMapAtAnAccentedPathPlays) {
    const std::string root = e2e::ScratchProgramFolder(kGameFolder, "stage-accented");
    const struct {
        std::string folder;
        std::string stage;
    } cases[] = {
        {"Cartés", "Cartés/lesson14.bin"},
        {"Müll", "/proc/self/cwd/Müll/lesson14.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::string folder = root + "/" + c.folder;
        fs::create_directories(folder);
        for (const char* extension : {".bin", ".dat"})
            fs::copy_file(kGameFolder + "/editmap/lesson14" + extension, folder + "/lesson14" + extension);
        e2e::Child game = e2e::Start({kGame, "--headless", "--no-pixels", "--trace", "--root", root, "--stage", c.stage,
                                      "--input", kMapSources + "/editmap/lesson14.route", "--frames", "1900", "--seed",
                                      "1", "--capture", folder + "/capture"},
                                     e2e::kNoDisplay);
        EXPECT_EQ(e2e::Wait(game, 300s), std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
        const std::string captions = e2e::ReadFile(folder + "/capture/captions.txt");
        EXPECT_NE(captions.find("-Kovvi Again"), std::string::npos) << captions;
        EXPECT_NE(e2e::ReadFile(game.stdoutPath).find("stage cleared: "), std::string::npos)
            << "the route did not clear the map";
    }
    if (!HasFailure()) fs::remove_all(root);
}

// Under a program folder whose name is no ASCII, a story map named by its absolute path is the
// story's own still, and its clear saves what the story's own path saves.
TEST(StageOption, AStoryMapUnderAnAccentedFolderIsOne) {
    const std::string root = e2e::ScratchProgramFolder(kGameFolder, "stage-Sornél");
    const std::map<std::string, std::string> byStoryPath = SavesOfRoute(root, "data/mainmap/1-1.bin", "mainmap/1-1");
    ASSERT_EQ(byStoryPath.size(), 4u) << "flagA, countA, flagM and flagS";
    const std::map<std::string, std::string> saves =
        SavesOfRoute(root, root + "/data/mainmap/1-1.bin", "mainmap/1-1");
    EXPECT_TRUE(saves == byStoryPath) << "saved " << Names(saves) << ", not " << Names(byStoryPath);
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
