/*
 * Keeps one lazily created system mixer and the master control's range, and converts between that
 * range and a percent. OpenMixer opens the mixer, FindMasterVolume caches the range once, Get and
 * Set use it, and CloseMixer or SetSystemMixer drops the cache so the range is looked up again.
 */
#include "source/schedule/MasterVolume.h"

#include "kit/SystemMixer.h"

#include <algorithm>
#include <cstdint>

namespace {

// Caps the range so (value - minimum) * 100 plus half the range stays within int64.
constexpr std::uint64_t kMaxRange = INT64_MAX / 200;

struct MixerState {
    std::unique_ptr<kit::SystemMixer> mixer;
    bool controlKnown = false;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
};

MixerState& State() {
    static MixerState state;
    return state;
}

kit::SystemMixer& Mixer() {
    MixerState& s = State();
    // Created on first use; SetSystemMixer can supply another mixer before that.
    if (!s.mixer) s.mixer = kit::MakeAlsaMixer();
    return *s.mixer;
}

}  // namespace

bool OpenMixer() { return Mixer().IsOpen() || Mixer().Open(); }

bool FindMasterVolume() {
    MixerState& s = State();
    if (s.controlKnown) return true;
    if (!OpenMixer()) return false;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    if (!Mixer().FindVolume(minimum, maximum) || maximum <= minimum) return false;
    // A range this wide would overflow the percent arithmetic; no real control has one.
    if (static_cast<std::uint64_t>(maximum) - static_cast<std::uint64_t>(minimum) > kMaxRange) return false;
    s.minimum = minimum;
    s.maximum = maximum;
    s.controlKnown = true;
    return true;
}

bool GetMasterVolume(std::int32_t* percent) {
    if (!FindMasterVolume()) return false;
    std::int64_t value = 0;
    if (!Mixer().GetVolume(value)) return false;
    const MixerState& s = State();
    value = std::clamp(value, s.minimum, s.maximum);
    const std::int64_t range = s.maximum - s.minimum;
    // Rounds to nearest: with a range of 0..255 and a value of 128, (12800 + 127) / 255 gives 50.
    if (percent) *percent = static_cast<std::int32_t>(((value - s.minimum) * 100 + range / 2) / range);
    return true;
}

bool SetMasterVolume(std::int32_t percent) {
    if (!FindMasterVolume()) return false;
    const MixerState& s = State();
    const std::int64_t p = std::clamp<std::int32_t>(percent, 0, 100);
    // Truncates: 50 percent of 0..255 sets 127.
    return Mixer().SetVolume((s.maximum - s.minimum) * p / 100 + s.minimum);
}

void CloseMixer() {
    MixerState& s = State();
    if (s.mixer) s.mixer->Close();
    s.controlKnown = false;
}

void SetSystemMixer(std::unique_ptr<kit::SystemMixer> mixer) {
    CloseMixer();
    State().mixer = std::move(mixer);
}
