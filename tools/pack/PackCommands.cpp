// create, list, extract, lzss, unlzss.
#include "tools/pack/ToolCommand.h"

#include "formats/AsciiCase.h"
#include "formats/ByteCursor.h"
#include "formats/HostFile.h"
#include "formats/Lzss.h"
#include "formats/PackArchive.h"
#include "formats/TextConv.h"
#include "tools/pack/LzssEncoder.h"
#include "tools/pack/PackWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Wraps text in single quotes for messages.
std::string Quoted(std::string_view text) { return std::string("'").append(text).append("'"); }

// Compares the last suffix.size() bytes ignoring ASCII case, so "BGM.OGG" ends with ".ogg".
bool EndsWithIgnoringCase(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return EqualsIgnoringAsciiCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// Sound streams and LAG sheets are read piece by piece, never through the container.
bool WorthPacking(const std::string& name) {
    return !EndsWithIgnoringCase(name, ".ogg") && !EndsWithIgnoringCase(name, ".lag");
}

// The whole file is held in memory; EntryData slices entries out of it using the directory's
// offsets and sizes.
struct Archive {
    std::vector<std::uint8_t> bytes;
    std::vector<PackEntry> directory;
};

// A read failure returns nullopt without a message here. A bad header and a bad directory both get
// the same message.
std::optional<Archive> ReadArchive(const std::string& path) {
    Archive archive;
    if (!ReadFileBytes(path, archive.bytes)) return std::nullopt;
    const std::optional<std::uint32_t> count = ParsePackHeader(archive.bytes, archive.bytes.size());
    std::optional<std::vector<PackEntry>> directory;
    if (count) {
        directory = ParsePackDirectory(std::span(archive.bytes).subspan(kPackHeaderSize), *count,
                                       archive.bytes.size());
    }
    if (!directory) {
        CommandError(Quoted(path) + " is not a PACK archive (or its directory is damaged)");
        return std::nullopt;
    }
    archive.directory = std::move(*directory);
    return archive;
}

// These are the stored bytes, still an LZSS container if the entry was stored that way.
std::span<const std::uint8_t> EntryData(const Archive& archive, const PackEntry& entry) {
    return std::span(archive.bytes).subspan(entry.offset, entry.size);
}

// Declared ahead so that kCommands can name them.
int RunCreate(std::span<const std::string> args);
int RunList(std::span<const std::string> args);
int RunExtract(std::span<const std::string> args);
int RunLzss(std::span<const std::string> args);
int RunUnlzss(std::span<const std::string> args);

constexpr ToolCommand kCommands[] = {
    {"create", "[--lzss] OUT.bin DIR",
     "pack every file under DIR, named relative to it with '\\' separators; --lzss packs the "
     "files other than .ogg and .lag as LZSS containers where that makes them smaller",
     RunCreate},
    {"list", "PACK", "list the entries: key, offset, stored size, LZSS unpacked size, name when recorded",
     RunList},
    {"extract", "PACK NAME [OUT]",
     "write the entry NAME (unpacked, as the game loads it) to OUT, or to NAME's last component",
     RunExtract},
    {"lzss", "IN OUT", "pack a file into an LZSS container", RunLzss},
    {"unlzss", "IN OUT", "unpack an LZSS container", RunUnlzss},
};

// Used to find the usage text for a command. An unknown name falls back to the first entry.
const ToolCommand& Command(std::string_view name) {
    for (const ToolCommand& command : kCommands) {
        if (command.name == name) return command;
    }
    return kCommands[0];
}

int RunCreate(std::span<const std::string> args) {
    bool lzss = false;
    std::vector<std::string> positional;
    // --lzss may appear anywhere among the arguments; any other "--" option is a usage error.
    for (const std::string& arg : args) {
        if (arg == "--lzss") {
            lzss = true;
        } else if (arg.starts_with("--")) {
            return UsageError(Command("create"));
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return UsageError(Command("create"));
    const fs::path out = positional[0];
    const fs::path root = positional[1];
    std::error_code ec;
    // Passing ec makes a missing root report "not a directory" instead of throwing.
    if (!fs::is_directory(root, ec)) return CommandError(Quoted(root.string()) + " is not a directory");

    struct Input {
        std::string name;
        fs::path path;
    };
    std::vector<Input> inputs;
    // Each file's canonical path is compared with the output's, so an earlier OUT lying inside DIR
    // is not packed into the new archive.
    const fs::path outCanonical = fs::weakly_canonical(out, ec);
    fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec);
    // The walk stops at its first error, which is reported after the loop.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (fs::weakly_canonical(it->path(), ec) == outCanonical) continue;
        std::string name;
        // DIR/bgm/title.ogg becomes "bgm\\title.ogg".
        for (const fs::path& part : it->path().lexically_relative(root)) {
            if (!name.empty()) name += '\\';
            name += part.string();
        }
        // A host file name (UTF-8) as the game names it: code page 932.
        const std::optional<std::string> sjis = Utf8ToSjisExact(name);
        // One name without a Shift-JIS form fails the whole command before anything is written.
        if (!sjis) return CommandError(Quoted(name) + " has no Shift-JIS form");
        inputs.push_back({*sjis, it->path()});
    }
    if (ec) return CommandError("cannot walk " + Quoted(root.string()) + ": " + ec.message());
    // Sorting by name makes which file is Added first, and so which one a key collision names,
    // independent of the directory walk's order.
    std::sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.name < b.name; });

    PackWriter writer;
    for (const Input& input : inputs) {
        std::vector<std::uint8_t> data;
        if (!ReadFileBytes(input.path.string(), data)) return 1;
        if (lzss && WorthPacking(input.name)) {
            std::vector<std::uint8_t> packed = LzssPack(data);
            // Packed data is kept only when strictly smaller, so one archive can hold packed and
            // raw entries side by side.
            if (packed.size() < data.size()) data = std::move(packed);
        }
        std::string error;
        // Add rejects an empty name or one whose key is already taken.
        if (!writer.Add(input.name, std::move(data), &error)) return CommandError(error);
    }
    const std::optional<std::vector<std::uint8_t>> archive = writer.Build();
    // Build returns nullopt when an entry would end past the 32-bit offset range.
    if (!archive) return CommandError("the archive would pass 4 GiB");
    if (!WriteFileBytes(out.string(), *archive)) return 1;
    std::cout << "packed " << inputs.size() << " files into " << out.string() << '\n';
    return 0;
}

int RunList(std::span<const std::string> args) {
    if (args.size() != 1) return UsageError(Command("list"));
    const std::optional<Archive> archive = ReadArchive(args[0]);
    if (!archive) return 1;
    std::printf("%-8s  %10s  %10s  %10s  %s\n", "key", "offset", "size", "lzss", "name");
    for (std::size_t i = 0; i < archive->directory.size(); ++i) {
        const PackEntry& entry = archive->directory[i];
        const std::span<const std::uint8_t> data = EntryData(*archive, entry);
        // A negative result means the entry is not an LZSS container, and the column shows "-".
        const std::int64_t unpacked = LzssUnpackedSize(data);
        // A recorded name is shown only when it really is this entry's name.
        std::string name = RecordedPackName(
            std::span(archive->bytes).subspan(kPackHeaderSize + i * kPackEntrySize, kPackEntrySize));
        if (!name.empty() && PackKey(name) != entry.key) name.clear();
        std::printf("%08X  %10u  %10u  %10s  %s\n", entry.key, entry.offset, entry.size,
                    unpacked >= 0 ? std::to_string(unpacked).c_str() : "-", name.c_str());
    }
    return 0;
}

int RunExtract(std::span<const std::string> args) {
    if (args.size() != 2 && args.size() != 3) return UsageError(Command("extract"));
    const std::optional<Archive> archive = ReadArchive(args[0]);
    if (!archive) return 1;
    const std::string& name = args[1];
    // The lookup uses PackKey(name), not a recorded name, so any name with the same key finds the
    // entry.
    const PackEntry* entry = FindPackKey(archive->directory, PackKey(name));
    if (!entry) return CommandError(Quoted(args[0]) + " has no entry " + Quoted(name));
    const std::span<const std::uint8_t> stored = EntryData(*archive, *entry);
    std::vector<std::uint8_t> data(stored.begin(), stored.end());
    // The stored bytes are copied and then unpacked in place when they form an LZSS container.
    if (!UnpackIfLzss(data)) return CommandError("entry " + Quoted(name) + " is a damaged LZSS container");

    std::string out;
    if (args.size() == 3) {
        out = args[2];
    } else {
        // Without OUT, only the last component of the name's host path is used as the file name.
        out = fs::path(HostPath(name)).filename().string();
        if (out.empty() || out == "." || out == "..") return CommandError("name an output file for " + Quoted(name));
    }
    if (!WriteFileBytes(out, data)) return 1;
    return 0;
}

int RunLzss(std::span<const std::string> args) {
    if (args.size() != 2) return UsageError(Command("lzss"));
    std::vector<std::uint8_t> data;
    if (!ReadFileBytes(args[0], data)) return 1;
    // The container header stores the unpacked size in 32 bits.
    if (data.size() > 0xFFFFFFFFu) return CommandError(Quoted(args[0]) + " is too large for an LZSS container");
    return WriteFileBytes(args[1], LzssPack(data)) ? 0 : 1;
}

int RunUnlzss(std::span<const std::string> args) {
    if (args.size() != 2) return UsageError(Command("unlzss"));
    std::vector<std::uint8_t> data;
    if (!ReadFileBytes(args[0], data)) return 1;
    // Checking first gives a file that is not a container its own message, separate from a damaged
    // container.
    if (!IsLzssContainer(data)) return CommandError(Quoted(args[0]) + " is not an LZSS container");
    if (!UnpackIfLzss(data)) return CommandError(Quoted(args[0]) + " is a damaged LZSS container");
    return WriteFileBytes(args[1], data) ? 0 : 1;
}

}  // namespace

std::span<const ToolCommand> PackCommands() { return kCommands; }
