#pragma once
// Map files on disk, opened by path (never through the pack archives).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/mapfile/MapFile.h"

namespace mapfile {

// The file's first `maxBytes` bytes (the whole file when it is shorter); nullopt when it cannot
// be opened or read, or is not a regular file. Opening never blocks, so a FIFO in the way is
// refused rather than waited on.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(
    const std::string& path, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Writes a temporary file beside `path`, syncs it and renames it over `path`, so a failed
// write leaves the old file as it was. A symbolic link is written through: its target is
// replaced the same way and the link stays. An existing file keeps its permissions (a new
// one gets the user's: 0666 less the umask). False on any failure, and for a path that is not a
// regular file; errno then tells why.
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The name of the file whose temporary WriteFileAtomic names `name` ("<file>.<pid>-<serial>.tmp",
// both numbers decimal), or nullopt for any other name; a temporary left by a killed writer
// keeps that name.
std::optional<std::string_view> TemporaryTarget(std::string_view name);

// A map file by path, read in bounded pieces (see ReadMap).
std::optional<MapFile> ReadMapFile(const std::string& path,
                                   std::size_t maxCells = std::numeric_limits<std::size_t>::max(),
                                   std::size_t maxText = std::numeric_limits<std::size_t>::max(),
                                   const MapSettings& defaults = {});
// A ReadAt over an open file descriptor (see HostFile.h).
ReadAt FileReader(int fd);

// The trailer, reading only the pieces its layout needs (see ReadTrailer).
std::optional<MapTrailer> ReadMapTrailer(const std::string& path);
// False when the map cannot be encoded (see EncodeMap) or the file cannot be written.
bool WriteMapFile(const std::string& path, const MapFile& map);

}  // namespace mapfile
