#pragma once
// Small sheets and sounds written into a test's program folder (the current folder), for the
// fixtures that run the game's scenes headless.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "kit/render/Picture.h"
#include "tools/audio/OggWriter.h"
#include "tools/audio/Synth.h"
#include "tools/image/LagWriter.h"

namespace gametest {

// Writes `bytes` to `path`, making its folders.
inline void WriteAssetFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A LAG sheet data/texture/`file` of one entry named `entry` holding `picture`.
inline void WriteSheet(const char* file, const char* entry, const kit::Picture& picture) {
    const std::vector<LagEntry> entries{LagEntryFromPicture(entry, picture, 1)};
    std::string error;
    const auto lag = BuildLag(entries, &error);
    ASSERT_TRUE(lag) << error;
    WriteAssetFile(std::filesystem::path("data/texture") / file, *lag);
}

// The same short tone as every Ogg file named, under data/sound.
inline void WriteTones(std::span<const char* const> names) {
    // Half a second: long enough to be seen playing for some frames after it starts.
    static const std::vector<std::uint8_t> tone = audio::EncodeOgg(audio::Tone(audio::ToneSpec{}, 22050), 0.1f);
    ASSERT_FALSE(tone.empty());
    for (const char* name : names) WriteAssetFile(std::filesystem::path("data/sound") / name, tone);
}

}  // namespace gametest
