#pragma once
// Stage maps and boss data files are opened by path from the program folder, never through the
// packs. Paths are the game's Shift-JIS names, which the file layer turns into host paths, or a
// host path as the player gave it (--stage). Every reader takes only the bytes its layout
// needs, whatever the file's size.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/mapfile/MapFile.h"

// Whose name a path is: one of the game's own, in Shift-JIS (the story's and the stage
// select's maps, the boss data files), or the host's, opened without conversion: a path from
// the command line, whose bytes could read as other Shift-JIS letters ("é" as two katakana).
enum class PathKind { Game, Host };

// At most the first `maxBytes` bytes of the file; nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadStageFile(std::string_view path, std::size_t maxBytes,
                                                       PathKind kind = PathKind::Game);

// A stage file held open for reads in pieces; closed with the object.
class StageFile {
public:
    explicit StageFile(std::string_view path, PathKind kind = PathKind::Game);
    ~StageFile();
    StageFile(const StageFile&) = delete;
    StageFile& operator=(const StageFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const { return size_; }
    // Whether both are open on one file, whatever paths named them.
    bool IsSameFile(const StageFile& other) const;
    mapfile::ReadAt Reader() const;

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};
