#pragma once
// The story scene's music and its ten sound-effect slots: kit sound handles, -1 when empty.
// Whatever is still loaded when the scene ends is stopped and released.

namespace adv {

struct SceneSounds {
    static constexpr int kEffectSlots = 10;

    int music = -1;
    int effects[kEffectSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    SceneSounds() = default;
    SceneSounds(const SceneSounds&) = delete;
    SceneSounds& operator=(const SceneSounds&) = delete;
    ~SceneSounds();
};

}  // namespace adv
