#include "kit/sound/Mixer.h"

#include <algorithm>

namespace kit::sound {
namespace {

constexpr int kMixChunk = 512;
// Rounds of decoding and summing in one chunk: each loop seam or rewind costs a round, so
// only a stream with many tiny passes runs out, and its copy then falls silent until the
// next chunk.
constexpr int kMaxRounds = 16;

}  // namespace

Mixer::Mixer(int rate, int firstHandle)
    : rate_(rate), nextHandle_(std::max(0, firstHandle)), sum_(size_t(kMixChunk) * 2) {}

int Mixer::NextHandle() {
    std::lock_guard lock(mutex_);
    return nextHandle_;
}

Mixer::~Mixer() = default;

int Mixer::Add(std::vector<std::unique_ptr<Voice>> copies) {
    std::vector<std::shared_ptr<Voice>> shared(copies.size());
    std::move(copies.begin(), copies.end(), shared.begin());
    std::lock_guard lock(mutex_);
    const int handle = nextHandle_++;
    sounds_.emplace(handle, std::move(shared));
    return handle;
}

void Mixer::Release(int handle) {
    std::vector<std::shared_ptr<Voice>> copies;
    {
        std::lock_guard lock(mutex_);
        auto it = sounds_.find(handle);
        if (it == sounds_.end()) return;
        // A chunk being mixed may still hold a copy: stopped, it adds nothing more.
        for (auto& voice : it->second) voice->Stop();
        copies = std::move(it->second);
        sounds_.erase(it);
    }
    // Out of the mix now: the streams close without holding up the audio thread (or, when
    // a chunk still holds one, as that chunk ends).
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

// Sums one chunk into sum_: the playing voices are noted under the lock, decode outside it,
// and are summed under it; a voice that ran past what was decoded (a loop seam, a rewind)
// goes round again.
void Mixer::MixChunk(int frames) {
    std::fill(sum_.begin(), sum_.begin() + frames * 2, 0);
    waiting_.clear();
    {
        std::lock_guard lock(mutex_);
        for (auto& [handle, copies] : sounds_)
            for (auto& voice : copies) {
                voice->BeginChunk(frames, rate_);
                if (voice->IsPlaying()) waiting_.push_back(voice);
            }
    }
    for (int round = 0; round < kMaxRounds && !waiting_.empty(); ++round) {
        for (auto& voice : waiting_) voice->Prefetch();
        std::lock_guard lock(mutex_);
        std::erase_if(waiting_, [&](const std::shared_ptr<Voice>& voice) { return voice->MixChunk(sum_.data()); });
    }
    waiting_.clear();
}

void Mixer::Mix(int16_t* out, int frames) {
    std::lock_guard mixing(mixing_);
    while (frames > 0) {
        const int chunk = std::min(frames, kMixChunk);
        MixChunk(chunk);
        for (int i = 0; i < chunk * 2; ++i) out[i] = int16_t(std::clamp<int32_t>(sum_[size_t(i)], -32768, 32767));
        out += chunk * 2;
        frames -= chunk;
    }
}

}  // namespace kit::sound
