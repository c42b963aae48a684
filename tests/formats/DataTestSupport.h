#pragma once
// Shared by the file-layer tests: byte helpers and a fixture that runs each test in a fresh
// temporary folder made current (every test case runs as its own process).

#include "formats/PackSlots.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    WriteFile(path, Bytes(text));
}

class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = folder_.Enter("sornel-data");
        InitPackSlots();
    }
    void TearDown() override {
        InitPackSlots();
        folder_.Leave();
    }

    testsupport::ScratchFolder folder_;
    std::filesystem::path root_;
};

#include "tools/pack/PackWriter.h"

#include <utility>

// Writes a PACK archive holding each (name, bytes) pair as stored.
inline void WritePack(const std::filesystem::path& path,
                      const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
    PackWriter writer;
    for (const auto& [name, data] : entries) {
        std::string error;
        ASSERT_TRUE(writer.Add(name, data, &error)) << error;
    }
    const auto archive = writer.Build();
    ASSERT_TRUE(archive.has_value());
    WriteFile(path, *archive);
}
