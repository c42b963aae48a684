#pragma once
// The system's master volume control, as raw values of the control's own range.

#include <cstdint>
#include <memory>

namespace kit {

class SystemMixer {
public:
    virtual ~SystemMixer() = default;
    // Opens the mixer device; false when there is none.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    // Finds the master playback volume; its range on success.
    virtual bool FindVolume(std::int64_t& minimum, std::int64_t& maximum) = 0;
    virtual bool GetVolume(std::int64_t& value) = 0;
    // Sets every channel of the control.
    virtual bool SetVolume(std::int64_t value) = 0;
    // Closes the device and forgets the control.
    virtual void Close() = 0;
};

// The ALSA simple mixer of the default card: the "Master" control, else "PCM". Reports
// nothing when there is no sound card; its calls just fail.
std::unique_ptr<SystemMixer> MakeAlsaMixer();

}  // namespace kit
