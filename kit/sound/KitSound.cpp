#include "kit/sound/KitSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/KitHooks.h"
#include "kit/sound/AudioDevice.h"
#include "kit/sound/FileStreamSource.h"
#include "kit/sound/Mixer.h"
#include "kit/sound/SoundSystem.h"
#include "formats/PackSlots.h"

namespace kit::sound {
namespace {

constexpr int kVirtualRate = 44100;
constexpr int kMaxCopies = 16;
constexpr int kClockChunk = 4096;

// Lives on the game's thread; only the mixer is shared with the device's thread.
struct System {
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioDevice> device;  // null: the frame clock drives the mix; declared
                                          // after the mixer, so that it stops first at exit
    int nextHandle = 0;
    double pendingFrames = 0.0;
    std::vector<int16_t> scratch;
    int generation = 0;  // counts mixers made; a frame hook serves only the mixer of its time
};

System& TheSystem() {
    static System system;
    return system;
}

// The mixer, made on first use together with the device (when there is a window) and the
// kit hooks.
Mixer& Ready() {
    System& system = TheSystem();
    if (system.mixer) return *system.mixer;
    if (!kit::IsHeadless()) {
        std::string error;
        system.device = AudioDevice::Open(error);
        // The game goes on silently; the player is told why there is no sound.
        if (!system.device) std::fprintf(stderr, "sound: no audio device (%s); playing without sound\n", error.c_str());
    }
    const int rate = system.device ? system.device->Rate() : kVirtualRate;
    system.mixer = std::make_unique<Mixer>(rate, system.nextHandle);
    system.pendingFrames = 0.0;
    if (system.device) system.device->Start(system.mixer.get());
    // The kit keeps frame hooks for good but runs each shutdown hook once: every mixer adds
    // both, and the frame hooks of earlier mixers fall silent.
    const int generation = ++system.generation;
    kit::AddFrameHook([generation](double seconds) {
        if (TheSystem().generation == generation) AdvanceClock(seconds);
    });
    kit::AddShutdownHook(Shutdown);
    return *system.mixer;
}

Mixer* Live() { return TheSystem().mixer.get(); }

}  // namespace

void AdvanceClock(double seconds) {
    System& system = TheSystem();
    if (!system.mixer || system.device || !(seconds > 0.0)) return;
    // The tolerance keeps 1/80 s at 44100 Hz from coming out a frame short by rounding.
    system.pendingFrames += seconds * system.mixer->Rate();
    const double whole = std::floor(system.pendingFrames + 1e-6);
    system.pendingFrames -= whole;
    system.scratch.resize(size_t(kClockChunk) * 2);
    for (double left = whole; left > 0.0;) {
        const int frames = int(std::min<double>(left, kClockChunk));
        system.mixer->Mix(system.scratch.data(), frames);
        left -= frames;
    }
}

void Shutdown() {
    System& system = TheSystem();
    system.device.reset();
    if (system.mixer) system.nextHandle = system.mixer->NextHandle();
    system.mixer.reset();
}

}  // namespace kit::sound

using kit::sound::Live;

int KitSound::CreateFromFile(const char* file, int, int, int, int copies) {
    if (file == nullptr) return -1;
    kit::sound::Mixer& mixer = kit::sound::Ready();
    std::vector<std::unique_ptr<kit::sound::Voice>> voices;
    for (int i = 0; i < std::clamp(copies, 1, kit::sound::kMaxCopies); ++i) {
        FileStream* stream = OpenStream(file);
        if (stream == nullptr) return -1;
        auto decoder = kit::sound::OggDecoder::Open(std::make_unique<kit::sound::FileStreamSource>(stream));
        if (!decoder) return -1;
        voices.push_back(std::make_unique<kit::sound::Voice>(std::move(decoder)));
    }
    return mixer.Add(std::move(voices));
}

void KitSound::Release(int handle) {
    if (auto* mixer = Live()) mixer->Release(handle);
}

bool KitSound::IsPlaying(int handle, int copy) {
    auto* mixer = Live();
    return mixer != nullptr && mixer->IsPlaying(handle, copy);
}

void KitSound::Play(int handle, int copy) {
    if (auto* mixer = Live()) mixer->Play(handle, copy);
}

void KitSound::PlayLoop(int handle, int loops, int loopStart, int copy) {
    if (auto* mixer = Live()) mixer->PlayLoop(handle, loops, loopStart, copy);
}

void KitSound::Stop(int handle, int copy) {
    if (auto* mixer = Live()) mixer->Stop(handle, copy);
}

void KitSound::TogglePause(int handle, int copy) {
    if (auto* mixer = Live()) mixer->TogglePause(handle, copy);
}
