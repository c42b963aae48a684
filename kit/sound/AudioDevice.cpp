/*
 * Opens the default SDL audio output, asking for 44100 Hz, native-endian signed 16-bit stereo and
 * 1024-frame buffers while accepting whatever rate the device picks, and leaves it paused. Start
 * installs the mixer under the device lock and then unpauses. Fill then runs on SDL's audio thread
 * and writes silence until a mixer is set. The destructor closes the device and balances the
 * subsystem init.
 */
#include "kit/sound/AudioDevice.h"

#include <SDL.h>

#include <cstring>

namespace kit::sound {
namespace {

constexpr int kPreferredRate = 44100;
constexpr int kBufferFrames = 1024;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The object exists before the device opens so that its address can serve as the callback's
    // userdata.
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice(0, 0));
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = [](void* user, Uint8* out, int bytes) { Fill(user, out, bytes); };
    wanted.userdata = device.get();
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    device->id_ = id;
    // A device that did not open (or opened at no rate) closes and quits audio once, in the
    // destructor.
    if (id == 0 || got.freq <= 0) {
        error = id == 0 ? SDL_GetError() : "the device has no sample rate";
        return nullptr;
    }
    device->rate_ = got.freq;
    return device;
}

AudioDevice::~AudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(Mixer* mixer) {
    // Holding the device lock keeps the callback from reading mixer_ while it changes.
    SDL_LockAudioDevice(id_);
    mixer_ = mixer;
    SDL_UnlockAudioDevice(id_);
    SDL_PauseAudioDevice(id_, 0);
}

void AudioDevice::Fill(void* device, uint8_t* out, int bytes) {
    auto* self = static_cast<AudioDevice*>(device);
    if (self->mixer_ == nullptr) {
        std::memset(out, 0, size_t(bytes));
        return;
    }
    // A frame is two channels of 2 bytes, so a 4096-byte buffer asks for 1024 frames.
    self->mixer_->Mix(reinterpret_cast<int16_t*>(out), bytes / 4);
}

}  // namespace kit::sound
