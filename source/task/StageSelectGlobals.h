#pragma once
// The stage select's choice, shared by the stage select, the in-stage scene, the map loader
// and the save writers: which map is played, its record, the world shown and the mode.

#include <cstdint>
#include <string>
#include <string_view>

#include "source/stage/StageFiles.h"

// The path of the map to play: a name under "data/mainmap/", "editmap/" or a boss map path,
// or a host path given by --stage. Always terminated; written only through SetStagePath.
extern char StagePath[100];
// Whose name StagePath is: the game's, or the host's for a map given by --stage.
extern PathKind StagePathKind;
// World x 8 + panel of the chosen main stage, 300 while a boss map is played.
extern std::int32_t CurrentRecordIndex;
// The world shown, 0 to 7 (world 1 is 0); in lesson mode the page shown.
extern std::int32_t CurrentWorld;
// Sum of the shown world's eight star counts (story mode).
extern std::int32_t WorldStarTotal;
// Story mode: StoryMode 1, LessonMode 0; lesson mode: 1, 1; free mode: 0, 0.
extern std::uint8_t StoryMode;
extern std::uint8_t LessonMode;

inline constexpr std::int32_t BossRecordIndex = 300;
inline constexpr std::size_t StagePathMax = sizeof StagePath - 1;

// Stores a path of at most 99 characters and whose name it is; a longer one is refused and
// changes nothing, so a map never runs under a cut-off name.
bool SetStagePath(std::string_view path, PathKind kind = PathKind::Game);

// The stage select's window caption for the current mode and world.
std::string StageSelectCaption();
