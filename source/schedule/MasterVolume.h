#pragma once
// The system's master volume in percent, through the system mixer. The start-up hook opens
// the mixer and looks the control up; the main hook closes it at the end.

#include <cstdint>
#include <memory>

namespace kit {
class SystemMixer;
}

bool OpenMixer();
// Looks up the master volume control once; a control whose range is empty is unusable.
bool FindMasterVolume();
// The volume rounded to the nearest percent, 0 to 100.
bool GetMasterVolume(std::int32_t* percent);
// Percent is clamped to 0 to 100.
bool SetMasterVolume(std::int32_t percent);
void CloseMixer();

// Replaces the system mixer (tests use a fake one); the mixer in use is closed first.
void SetSystemMixer(std::unique_ptr<kit::SystemMixer> mixer);
