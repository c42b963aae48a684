#pragma once
// A mixer that is never there, so tests leave the machine's volume alone.

#include <cstdint>

#include "kit/SystemMixer.h"

namespace gametest {

class NoMixer final : public kit::SystemMixer {
public:
    bool Open() override { return false; }
    bool IsOpen() const override { return false; }
    bool FindVolume(std::int64_t&, std::int64_t&) override { return false; }
    bool GetVolume(std::int64_t&) override { return false; }
    bool SetVolume(std::int64_t) override { return false; }
    void Close() override {}
};

}  // namespace gametest
