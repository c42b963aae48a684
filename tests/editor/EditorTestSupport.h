/*
 * TempDir gives each test a folder of its own under gtest's temporary folder and removes it with
 * its contents afterwards. ReadAll and WriteAll move whole files as bytes, and Int32At and
 * PutInt32At read and patch little-endian 32-bit values at byte offsets in those bytes.
 * RecordingEvents names each notification it receives, and DocumentState gathers a document's
 * fields so two snapshots compare with ==.
 */
#pragma once
// Shared fixtures of the editor's tests: a scratch folder, file bytes, a recorder of the
// document's notifications and a snapshot of everything a load may change.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/src/MapDocument.h"

namespace editor::test {

class TempDir {
public:
    // mkdtemp replaces the trailing X's in place with a unique suffix and creates the folder,
    // which is why the pattern is a mutable string.
    TempDir() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "editor-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // Returns a plain string, so the result can go straight into the std::string paths the
    // commands and the document take.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Reads to end of file; a file that cannot be opened yields an empty vector.
inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteAll(const std::string& path, const std::string& text) {
    WriteAll(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    // Starts at the highest byte and shifts each lower one in, so the bytes {1, 0, 0, 0} give 1.
    // at() throws if the four bytes run past the end.
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

// Writes the low byte first, the mirror of Int32At; at() throws past the end instead of growing
// the vector.
inline void PutInt32At(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(offset + static_cast<std::size_t>(i)) =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

struct RecordingEvents : DocumentEvents {
    std::vector<std::string> log;
    void ViewChanged() override { log.push_back("view"); }
    void PalettesChanged() override { log.push_back("palettes"); }
    void CaptionChanged() override { log.push_back("caption"); }
    void SizeChanged() override { log.push_back("size"); }
    void DollChanged() override { log.push_back("doll"); }
    void DollBoxChanged() override { log.push_back("doll box"); }
    void SettingsChanged() override { log.push_back("settings"); }
    void CommentChanged() override { log.push_back("comment"); }
    // True if a notification of that name was logged at least once, whatever the order or count.
    bool Saw(const std::string& name) const {
        return std::find(log.begin(), log.end(), name) != log.end();
    }
};

// Everything about a document that loading a file may change.
struct DocumentState {
    std::int32_t width, height;
    std::vector<MapCell> layers[kLayerCount];
    std::int32_t dollX, dollY;
    bool dollNotSet;
    StageSettings settings;
    std::string comment, fileName, caption;
    int scrollColumn, scrollRow;

    // The layers are listed as object, block, large, and fill layers[0] to layers[2] in that
    // order.
    static DocumentState Of(const MapDocument& doc) {
        return {doc.MapWidth(), doc.MapHeight(),
                {doc.Layer(kObjectLayer), doc.Layer(kBlockLayer), doc.Layer(kLargeLayer)},
                doc.DollX(), doc.DollY(), doc.DollNotSet(), doc.Settings(), doc.Comment(),
                doc.FileName(), doc.CaptionUtf8(), doc.ScrollColumn(), doc.ScrollRow()};
    }
    // The defaulted comparison checks every field, so any change a load makes shows up as
    // inequality.
    bool operator==(const DocumentState&) const = default;
};

}  // namespace editor::test
