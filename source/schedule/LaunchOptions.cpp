#include "source/schedule/LaunchOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "source/schedule/SceneLoop.h"
#include "source/stage/Map.h"
#include "source/stage/StageFiles.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StageSelectMaps.h"

std::optional<std::uint32_t> LaunchSeed;

const char* const LaunchOptionsUsage =
    "  --stage PATH       start on the in-stage scene with the map PATH (data/mainmap/NAME.bin, ...)\n"
    "  --seed N           seed the game's random numbers with N instead of the time\n"
    "  --debug-menu       start in the debug menu (development); with --stage its Part|Main|Run plays it\n";

namespace {

// The longest path the system opens; a story map named by a longer spelling than StagePath
// holds is still played under its own short path.
constexpr std::size_t kStageArgumentMax = 4096;

// A map the stage select could have started in story mode: its path as the stage select writes
// it (the saves' writers find the played map by that exact path), its record and its world.
// A story stage's record is its place in the listing of "data/mainmap".
struct StoryStage {
    std::string path;
    std::int32_t recordIndex = 0;
    std::int32_t world = 0;
};

// The --stage path as given (whether it starts the run or waits in the debug menu), and the
// story's map it names, once CheckLaunchStage has looked in the program folder.
std::optional<std::string> givenStage;
std::optional<StoryStage> launchStory;
bool launchedOnStage = false;

// The story's map that the host path `path` opens, found by the file itself, so every spelling
// of it counts: an absolute path, "./" or "..", a symbolic link, another letter case.
std::optional<StoryStage> StoryStageOf(std::string_view path) {
    const StageFile played(path, PathKind::Host);
    if (!played.IsOpen()) return std::nullopt;
    const auto isPlayed = [&](const std::string& storyPath) { return StageFile(storyPath).IsSameFile(played); };

    for (const BossMap& boss : BossMapTable)
        if (isPlayed(boss.path)) return StoryStage{boss.path, BossRecordIndex, boss.progress - 1};
    const std::vector<std::string> names = ListMapNames("data/mainmap");
    const std::size_t stages = std::min(names.size(), std::size_t(MainStageCount));
    for (std::size_t i = 0; i < stages; ++i) {
        std::string storyPath = "data/mainmap/" + names[i] + ".bin";
        const auto index = static_cast<std::int32_t>(i);
        if (isPlayed(storyPath)) return StoryStage{std::move(storyPath), index, index / 8};
    }
    return std::nullopt;
}

}  // namespace

bool TakeLaunchOptions(std::vector<char*>& args, LaunchOptions& options, std::string& error) {
    std::vector<char*> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i] ? args[i] : "";
        if (i > 0 && arg == "--debug-menu") {
            options.debugMenu = true;
            continue;
        }
        if (i == 0 || (arg != "--stage" && arg != "--seed")) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size() || !args[i + 1]) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        const std::string value = args[++i];
        if (arg == "--stage") {
            if (value.empty() || value.size() > kStageArgumentMax) {
                error = "--stage: a map path of 1 to " + std::to_string(kStageArgumentMax) + " characters";
                return false;
            }
            options.stage = value;
        } else {
            std::uint32_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                error = "--seed: an unsigned number below 2^32";
                return false;
            }
            options.seed = seed;
        }
    }
    args = std::move(rest);
    return true;
}

void ApplyLaunchOptions(const LaunchOptions& options) {
    givenStage.reset();
    launchStory.reset();
    launchedOnStage = false;
    if (options.seed) LaunchSeed = options.seed;
    if (options.stage) {
        // Lesson mode, which writes no save file, until EnterLaunchStage finds the map in the
        // story's folders. A path too long for StagePath waits for CheckLaunchStage, which
        // finds whether it names a story map.
        if (!SetStagePath(*options.stage, PathKind::Host)) SetStagePath("");
        givenStage = options.stage;
        StoryMode = 1;
        LessonMode = 1;
        CurrentRecordIndex = 0;
        CurrentWorld = 0;
        FirstScene = SceneMain;
        launchedOnStage = !options.debugMenu;
    }
    if (options.debugMenu) {
        DebugMenuRegistered = true;
        FirstScene = SceneDebugMenu;
    }
}

bool CheckLaunchStage(std::string& error) {
    if (!givenStage) return true;
    const std::string& path = *givenStage;
    const auto bytes = ReadStageFile(path, kStageMapBytes, PathKind::Host);
    if (!bytes) {
        error = "--stage " + path + ": no map file of that name in the program folder can be read";
        return false;
    }
    if (!IsStageMap(*bytes)) {
        error = "--stage " + path + ": not a stage map (a binary map as the editor saves it, of at most 100 x 100 cells)";
        return false;
    }
    launchStory = StoryStageOf(path);
    const bool stored = launchStory ? SetStagePath(launchStory->path) : SetStagePath(path, PathKind::Host);
    if (!stored) {
        error = "--stage " + path + ": a map outside data/mainmap and data/bossmap needs a path of at most " +
                std::to_string(StagePathMax) + " characters";
        return false;
    }
    return true;
}

bool EnterLaunchStage() {
    if (!launchedOnStage || !launchStory) return true;
    const StoryStage& stage = *launchStory;
    // The title's reading first, so a clear keeps the records of every other stage.
    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);
    LoadSlot(0);
    MarkSlotStarted();
    StoryMode = 1;
    LessonMode = 0;
    CurrentRecordIndex = stage.recordIndex;
    CurrentWorld = stage.world;
    return true;
}
