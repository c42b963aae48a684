/*
 * Ends the scene's sounds: the destructor stops and releases the music and each effect slot still
 * holding a handle.
 */
#include "source/adv/SceneSounds.h"

#include "kit/sound/KitSound.h"

namespace adv {

namespace {

void StopAndRelease(int& handle) {
    if (handle == -1) return;
    KitSound::Stop(handle, 0);
    KitSound::Release(handle);
    handle = -1;
}

}  // namespace

SceneSounds::~SceneSounds() {
    StopAndRelease(music);
    for (int& handle : effects) StopAndRelease(handle);
}

}  // namespace adv
