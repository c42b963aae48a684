// A PACK archive from outside: parsed in memory, then registered as a file and searched the
// way the game searches it.
#include "formats/Lzss.h"
#include "formats/PackArchive.h"
#include "formats/PackSlots.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch file per fuzzing process, removed when it ends.
struct ScratchFile {
    std::string path = "/tmp/sornel-fuzz-pack-" + std::to_string(getpid()) + ".bin";
    ~ScratchFile() { std::remove(path.c_str()); }
};

const char* ArchivePath() {
    static const ScratchFile scratch;
    return scratch.path.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const auto count = ParsePackHeader(file.first(std::min<std::size_t>(size, kPackHeaderSize)), size);
    std::optional<std::vector<PackEntry>> directory;
    if (count) directory = ParsePackDirectory(file.subspan(kPackHeaderSize), *count, size);
    if (directory) {
        for (const PackEntry& entry : *directory) {
            if (std::uint64_t{entry.offset} + entry.size > size) std::abort();
            const PackEntry* found = FindPackKey(*directory, entry.key);
            if (found && found->key != entry.key) std::abort();
        }
    }

    // Through the file layer: registration must agree with the in-memory parse.
    FILE* out = std::fopen(ArchivePath(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    InitPackSlots();
    if (RegisterPack(0, "", ArchivePath()) != directory.has_value()) std::abort();
    for (const char* name : {"font.lfd", "nelet.lag", "a", "data\\x.as"}) {
        std::vector<std::uint8_t> buffer;
        ReadPackEntry(name, 0, &buffer);
        if (FileStream* stream = OpenStream(name)) {
            std::uint8_t chunk[64];
            while (ReadStream(stream, sizeof chunk, chunk) > 0) {
            }
            CloseStream(stream);
        }
    }
    if (directory) {
        for (std::size_t i = 0; i < directory->size() && i < 16; ++i) {
            const PackEntry& entry = (*directory)[i];
            std::vector<std::uint8_t> stored(file.begin() + entry.offset, file.begin() + entry.offset + entry.size);
            UnpackIfLzss(stored);
        }
    }
    // Leaves the slots as they were before the input, storage included.
    InitPackSlots();
    return 0;
}
