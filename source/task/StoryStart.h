#pragma once
// How a scene starts a story scene by script name and learns when it has ended. The game
// installs the story-scene task at start-up; without a starter every start is refused and
// no story scene ever runs, so a caller goes on at once, as it does after a refusal.

#include <functional>

struct StoryStarter {
    // Starts the scene of a script file; false when refused.
    std::function<bool(const char* file)> start;
    // True while no story scene exists.
    std::function<bool()> finished;
};

// Installs the starter (an empty one restores the refusing default).
void SetStoryStarter(StoryStarter starter);

bool StartStoryScene(const char* file);
bool IsStorySceneFinished();
