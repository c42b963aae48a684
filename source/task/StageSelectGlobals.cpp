/*
 * Holds the stage select's shared choice, with a length-checked writer for the map path and a
 * builder for the stage select's window caption from the mode and world.
 */
#include "source/task/StageSelectGlobals.h"

#include <algorithm>
#include <array>

#include "source/schedule/GameMain.h"

char StagePath[100] = {};
PathKind StagePathKind = PathKind::Game;
std::int32_t CurrentRecordIndex = 0;
std::int32_t CurrentWorld = 0;
std::int32_t WorldStarTotal = 0;
std::uint8_t StoryMode = 1;
std::uint8_t LessonMode = 0;

bool SetStagePath(std::string_view path, PathKind kind) {
    // A path of exactly StagePathMax (99) bytes still fits, because its terminator takes the
    // buffer's last byte. A longer one returns before anything is written, so the old path and
    // kind stay.
    if (path.size() > StagePathMax) return false;
    std::copy(path.begin(), path.end(), StagePath);
    StagePath[path.size()] = '\0';
    StagePathKind = kind;
    return true;
}

std::string StageSelectCaption() {
    static constexpr std::array<const char*, 8> kWorlds{
        " Stage Select - W1 - Quellwood",
        " Stage Select - W2 - In Front of the Ravelholm",
        " Stage Select - W3 - Ombrisk",
        " Stage Select - W4 - Tessmire",
        " Stage Select - W5 - Wendmoor",
        " Stage Select - W6 - Lorvane",
        " Stage Select - W7 - Varnhold Shrine",
        " Stage Select - W8 - The Final Battle",
    };
    std::string caption = kGameTitle;
    // Lesson mode takes precedence over the world. A world outside 0 to 7 gets the plain caption
    // instead of indexing past kWorlds.
    if (LessonMode)
        caption += " -Stage Select - Lesson Mode-";
    else if (CurrentWorld >= 0 && CurrentWorld < std::int32_t(kWorlds.size()))
        caption += kWorlds[std::size_t(CurrentWorld)];
    else
        caption += " -Stage Select-";
    return caption;
}
