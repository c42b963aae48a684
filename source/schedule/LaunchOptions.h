#pragma once
// The game's own command-line options, taken out of the arguments before the kit reads the
// rest: --stage PATH starts the in-stage scene on that map, --seed N fixes the seed of the
// game's random numbers, --debug-menu starts in the debug menu with the game's entries (a
// development start of ours; with --stage, the menu's "Part|Main|Run" plays that map).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    std::optional<std::string> stage;
    std::optional<std::uint32_t> seed;
    bool debugMenu = false;
};

// Removes the game's options (and their values) from `args`; false with `error` set when a
// value is missing or wrong (an empty map path or one longer than a path can be, a seed that
// is no unsigned 32-bit number).
bool TakeLaunchOptions(std::vector<char*>& args, LaunchOptions& options, std::string& error);

// Makes the options take effect: the first scene and the map to play, the random seed.
void ApplyLaunchOptions(const LaunchOptions& options);

// The usage lines of these options.
extern const char* const LaunchOptionsUsage;

// Run once the program folder is current, before the start-up hook: finds whether the --stage
// map is one of the story's own files ("data/mainmap/NAME.bin" as listed there, or a boss
// map), by whatever path it was named, and makes that file's own path the map to play; any
// other map is played by the given path, the host's own, never read as a game's name. False,
// with `error` naming the path, when the file cannot be read or is no stage map (a run would
// play an empty stage), or when another map's path is longer than StagePath holds.
bool CheckLaunchStage(std::string& error);

// Run once the program folder is current, after CheckLaunchStage: a story map is played in
// story mode in slot A, under the record the stage select gives it, so its clear writes that
// slot's save files; any other map stays in lesson mode. Always true (a start-up hook).
bool EnterLaunchStage();

// The seed GameInit gives the random numbers instead of the time; none by default.
extern std::optional<std::uint32_t> LaunchSeed;
