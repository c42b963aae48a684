#pragma once
// The system's audio output: 16-bit stereo at the device's own rate (the device converts to
// its channel layout), fed from the mixer on the device's thread.

#include <cstdint>
#include <memory>
#include <string>

#include "kit/sound/Mixer.h"

namespace kit::sound {

class AudioDevice {
public:
    // The default output device, paused; null when there is none, with `error` saying why.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    // Stops the device's thread before anything else goes.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int Rate() const { return rate_; }
    // Starts the output; the mixer must outlive the device.
    void Start(Mixer* mixer);

private:
    AudioDevice(uint32_t id, int rate) : id_(id), rate_(rate) {}
    static void Fill(void* device, uint8_t* out, int bytes);

    uint32_t id_;
    int rate_;
    Mixer* mixer_ = nullptr;
};

}  // namespace kit::sound
