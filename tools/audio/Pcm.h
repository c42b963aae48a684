#pragma once
// Interleaved 16-bit sample data, the common currency of the sound writer and synthesizer.

#include <cstdint>
#include <vector>

namespace audio {

struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved, channels values per frame

    int64_t Frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

}  // namespace audio
