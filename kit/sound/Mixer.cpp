#include "kit/sound/Mixer.h"

#include <algorithm>

namespace kit::sound {
namespace {

constexpr int kMixChunk = 512;

}  // namespace

Mixer::Mixer(int rate, int firstHandle)
    : rate_(rate), nextHandle_(std::max(0, firstHandle)), sum_(size_t(kMixChunk) * 2) {}

int Mixer::NextHandle() {
    std::lock_guard lock(mutex_);
    return nextHandle_;
}

Mixer::~Mixer() = default;

int Mixer::Add(std::vector<std::unique_ptr<Voice>> copies) {
    std::lock_guard lock(mutex_);
    const int handle = nextHandle_++;
    sounds_.emplace(handle, std::move(copies));
    return handle;
}

void Mixer::Release(int handle) {
    std::vector<std::unique_ptr<Voice>> copies;
    {
        std::lock_guard lock(mutex_);
        auto it = sounds_.find(handle);
        if (it == sounds_.end()) return;
        copies = std::move(it->second);
        sounds_.erase(it);
    }
    // Out of the mix now: the streams close without holding up the audio thread.
}

Voice* Mixer::Find(int handle, int copy) {
    auto it = sounds_.find(handle);
    if (it == sounds_.end() || copy < 0 || copy >= int(it->second.size())) return nullptr;
    return it->second[size_t(copy)].get();
}

bool Mixer::IsPlaying(int handle, int copy) {
    std::lock_guard lock(mutex_);
    Voice* voice = Find(handle, copy);
    return voice != nullptr && voice->IsPlaying();
}

void Mixer::Play(int handle, int copy) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(handle, copy)) voice->Play();
}

void Mixer::PlayLoop(int handle, int loops, int64_t loopStart, int copy) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(handle, copy)) voice->PlayLoop(loops, loopStart);
}

void Mixer::Stop(int handle, int copy) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(handle, copy)) voice->Stop();
}

void Mixer::TogglePause(int handle, int copy) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(handle, copy)) voice->TogglePause();
}

void Mixer::Mix(int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        const int chunk = std::min(frames, kMixChunk);
        std::fill(sum_.begin(), sum_.begin() + chunk * 2, 0);
        for (auto& [handle, copies] : sounds_)
            for (auto& voice : copies) voice->MixInto(sum_.data(), chunk, rate_);
        for (int i = 0; i < chunk * 2; ++i) out[i] = int16_t(std::clamp<int32_t>(sum_[size_t(i)], -32768, 32767));
        out += chunk * 2;
        frames -= chunk;
    }
}

}  // namespace kit::sound
