#pragma once
// Encodes sample data as an Ogg Vorbis stream. The output depends only on the input: the
// stream serial number is fixed, so the same sound always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/audio/Pcm.h"

namespace audio {

// quality runs from -0.1 (smallest) to 1.0 (best). Returns no bytes when the encoder refuses
// the format (no channels, a rate it cannot handle) or the quality.
std::vector<uint8_t> EncodeOgg(const Pcm& pcm, float quality = 0.5f);

// Writes EncodeOgg's bytes to path; false when encoding or writing fails.
bool WriteOggFile(const std::string& path, const Pcm& pcm, float quality = 0.5f);

}  // namespace audio
