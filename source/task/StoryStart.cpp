/*
 * Keeps one installed starter in a function-local static and forwards to it. An empty start
 * refuses, and an empty finished reports the scene as over.
 */
#include "source/task/StoryStart.h"

namespace {

StoryStarter& Installed() {
    static StoryStarter starter;
    return starter;
}

}  // namespace

void SetStoryStarter(StoryStarter starter) { Installed() = std::move(starter); }

bool StartStoryScene(const char* file) {
    const StoryStarter& starter = Installed();
    return starter.start ? starter.start(file) : false;
}

bool IsStorySceneFinished() {
    const StoryStarter& starter = Installed();
    return starter.finished ? starter.finished() : true;
}
