/*
 * Each slot in kSlots is handled in order. BuildPacks gathers the regular files under the output
 * root's slot folder, names each relative to that folder with backslashes, and sorts them by that
 * name. It reads each file whole, replaces it with its LZSS form where that is smaller, feeds it
 * to a PackWriter, and hands the built archive to Output::Write. Output::Write leaves an archive
 * untouched when its bytes match. A slot that hits any read or add error writes no archive, so the
 * previous one stays on disk.
 */
#include "tools/databuilder/Packs.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "formats/Lzss.h"
#include "tools/pack/LzssEncoder.h"
#include "tools/pack/PackWriter.h"

namespace databuilder {
namespace {

namespace fs = std::filesystem;

// folder is relative to the output root, archive is the file name written under the root, and
// recursive says whether subfolders are walked.
struct Slot {
    const char* folder;
    const char* archive;
    bool recursive;
};

// The game's slots, in its order.
constexpr Slot kSlots[] = {
    {"data", "data.bin", false},         {"data/map", "map.bin", true},
    {"data/font", "font.bin", true},     {"data/texture2", "texture2.bin", true},
    {"data/sound", "sound.bin", true},   {"data/script", "script.bin", true},
    {"data/texture", "texture.bin", true},
};

// Only a stream in the bad state counts as a failure.
bool ReadWhole(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The suffix test ignores case, so "Voice.OGG" lowers to "voice.ogg" and is read piece by piece.
bool ReadPiecewise(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.ends_with(".ogg") || lower.ends_with(".lag");
}

struct File {
    std::string name;  // relative to the slot folder, '\' separated
    fs::path path;
};

// A folder that cannot be opened, or an iteration error, ends the walk quietly, and the slot then
// builds from fewer or no files.
std::vector<File> SlotFiles(const fs::path& folder, bool recursive) {
    std::vector<File> files;
    std::error_code ec;
    const auto add = [&](const fs::directory_entry& entry) {
        if (!entry.is_regular_file(ec)) return;
        std::string name;
        // The name is joined from the parts of the relative path, so data/font/a/b.fnt under
        // data/font becomes "a\b.fnt".
        for (const fs::path& part : entry.path().lexically_relative(folder)) {
            if (!name.empty()) name += '\\';
            name += part.string();
        }
        files.push_back({name, entry.path()});
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    }
    // Sorting by the final name makes the entry order independent of the order the directory is
    // listed in.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.name < b.name; });
    return files;
}

}  // namespace

void BuildPacks(Output& out) {
    for (const Slot& slot : kSlots) {
        PackWriter writer;
        bool ok = true;
        for (const File& file : SlotFiles(out.Root() / slot.folder, slot.recursive)) {
            std::vector<std::uint8_t> data;
            if (!ReadWhole(file.path, data)) {
                out.Error("cannot read " + file.path.string());
                ok = false;
                continue;
            }
            // A packed copy is kept only when strictly smaller, so a 100-byte file that packs to
            // 100 bytes is stored raw.
            if (!ReadPiecewise(file.name) && !IsLzssContainer(data)) {
                std::vector<std::uint8_t> packed = LzssPack(data);
                if (packed.size() < data.size()) data = std::move(packed);
            }
            std::string error;
            if (!writer.Add(file.name, std::move(data), &error)) {
                out.Error(std::string(slot.archive) + ": " + error);
                ok = false;
            }
        }
        // Skipping here keeps a half-filled archive from replacing the last good one.
        if (!ok) continue;
        const auto archive = writer.Build();
        if (!archive) {
            out.Error(std::string(slot.archive) + " would pass 4 GiB");
            continue;
        }
        out.Write(slot.archive, *archive);
    }
}

}  // namespace databuilder
