#include "source/schedule/LaunchOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "formats/AsciiCase.h"
#include "source/schedule/SceneLoop.h"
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

// A --stage map was given (whether it starts the run or waits in the debug menu).
bool stageGiven = false;
bool launchedOnStage = false;

// A path as the file layer matches it: either separator, any letter case.
bool SamePath(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '\\' ? '/' : AsciiLower(a[i]);
        const char y = b[i] == '\\' ? '/' : AsciiLower(b[i]);
        if (x != y) return false;
    }
    return true;
}

// A map the stage select could have started in story mode: its path as the stage select writes
// it (the saves' writers find the played map by that exact path), its record and its world.
// A story stage's record is its place in the listing of "data/mainmap".
struct StoryStage {
    std::string path;
    std::int32_t recordIndex = 0;
    std::int32_t world = 0;
};

std::optional<StoryStage> StoryStageOf(std::string_view path) {
    for (const BossMap& boss : BossMapTable)
        if (SamePath(path, boss.path)) return StoryStage{boss.path, BossRecordIndex, boss.progress - 1};

    constexpr std::string_view kFolder = "data/mainmap/", kExtension = ".bin";
    if (path.size() <= kFolder.size() + kExtension.size()) return std::nullopt;
    if (!SamePath(path.substr(0, kFolder.size()), kFolder)) return std::nullopt;
    if (!SamePath(path.substr(path.size() - kExtension.size()), kExtension)) return std::nullopt;
    const std::string_view name = path.substr(kFolder.size(), path.size() - kFolder.size() - kExtension.size());
    const std::vector<std::string> names = ListMapNames("data/mainmap");
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& listed) {
        return EqualsIgnoringAsciiCase(listed, name);
    });
    const auto index = static_cast<std::int32_t>(found - names.begin());
    if (found == names.end() || index >= MainStageCount) return std::nullopt;
    return StoryStage{"data/mainmap/" + *found + ".bin", index, index / 8};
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
            if (value.empty() || value.size() > StagePathMax) {
                error = "--stage: a map path of 1 to " + std::to_string(StagePathMax) + " characters";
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
    stageGiven = launchedOnStage = false;
    if (options.seed) LaunchSeed = options.seed;
    if (options.stage && SetStagePath(*options.stage)) {
        // Lesson mode, which writes no save file, until EnterLaunchStage finds the map in the
        // story's folders.
        StoryMode = 1;
        LessonMode = 1;
        CurrentRecordIndex = 0;
        CurrentWorld = 0;
        FirstScene = SceneMain;
        stageGiven = true;
        launchedOnStage = !options.debugMenu;
    }
    if (options.debugMenu) {
        DebugMenuRegistered = true;
        FirstScene = SceneDebugMenu;
    }
}

bool CheckLaunchStage(std::string& error) {
    if (!stageGiven) return true;
    const std::string path(StagePath);
    if (StageFile(path).IsOpen()) return true;
    error = "--stage " + path + ": no map file of that name in the program folder can be read";
    return false;
}

bool EnterLaunchStage() {
    if (!launchedOnStage) return true;
    const std::optional<StoryStage> stage = StoryStageOf(StagePath);
    if (!stage || !SetStagePath(stage->path)) return true;
    // The title's reading first, so a clear keeps the records of every other stage.
    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);
    LoadSlot(0);
    MarkSlotStarted();
    StoryMode = 1;
    LessonMode = 0;
    CurrentRecordIndex = stage->recordIndex;
    CurrentWorld = stage->world;
    return true;
}
