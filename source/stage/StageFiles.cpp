#include "source/stage/StageFiles.h"

#include "formats/HostFile.h"

std::optional<std::vector<std::uint8_t>> ReadStageFile(std::string_view path) {
    const int fd = OpenHostFile(path);
    if (fd < 0) return std::nullopt;
    const std::int64_t size = HostFileSize(fd);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (size >= 0) {
        bytes.emplace(std::size_t(size));
        if (ReadHostFile(fd, 0, *bytes) != bytes->size()) bytes.reset();
    }
    CloseHostFile(fd);
    return bytes;
}
