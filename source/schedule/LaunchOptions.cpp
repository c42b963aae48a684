#include "source/schedule/LaunchOptions.h"

#include <charconv>
#include <string_view>

#include "source/schedule/SceneLoop.h"
#include "source/task/StageSelectGlobals.h"

std::optional<std::uint32_t> LaunchSeed;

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
    if (options.seed) LaunchSeed = options.seed;
    if (options.stage && SetStagePath(*options.stage)) {
        // A map started from the command line belongs to no save slot: it is played as in
        // lesson mode, which writes no save file, and the flow after it is the lesson's.
        StoryMode = 1;
        LessonMode = 1;
        CurrentRecordIndex = 0;
        CurrentWorld = 0;
        FirstScene = SceneMain;
    }
    if (options.debugMenu) {
        DebugMenuRegistered = true;
        FirstScene = SceneDebugMenu;
    }
}
