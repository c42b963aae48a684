/*
 * Opens stage files through the host file layer, either converting a game name or taking a host
 * path as given.
 */
#include "source/stage/StageFiles.h"

#include <algorithm>

#include "formats/HostFile.h"
#include "formats/mapfile/MapFileIo.h"

std::optional<std::vector<std::uint8_t>> ReadStageFile(std::string_view path, std::size_t maxBytes, PathKind kind) {
    const StageFile file(path, kind);
    if (!file.IsOpen()) return std::nullopt;
    // A file longer than maxBytes yields only its first maxBytes bytes; a short read returns
    // nullopt, not partial data.
    std::vector<std::uint8_t> bytes(std::size_t(std::min<std::uint64_t>(file.Size(), maxBytes)));
    if (file.Reader()(0, bytes) != bytes.size()) return std::nullopt;
    return bytes;
}

StageFile::StageFile(std::string_view path, PathKind kind)
    : fd_(kind == PathKind::Host ? OpenHostPath(path) : OpenHostFile(path)) {
    const std::int64_t size = HostFileSize(fd_);
    // A failed open or size query leaves fd_ at -1, so IsOpen reports false.
    if (size < 0) {
        CloseHostFile(fd_);
        fd_ = -1;
        return;
    }
    size_ = std::uint64_t(size);
}

StageFile::~StageFile() { CloseHostFile(fd_); }

bool StageFile::IsSameFile(const StageFile& other) const { return SameHostFile(fd_, other.fd_); }

mapfile::ReadAt StageFile::Reader() const { return mapfile::FileReader(fd_); }
