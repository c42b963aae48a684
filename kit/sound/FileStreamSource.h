#pragma once
// The bytes of a data file opened through the data lookup: a loose file, or an entry of a
// pack archive read in place, bounded to the entry.

#include "kit/sound/ByteSource.h"
#include "formats/FileStream.h"

namespace kit::sound {

class FileStreamSource final : public ByteSource {
public:
    explicit FileStreamSource(FileStream* stream) : stream_(stream) {}

    size_t Read(void* destination, size_t count) override;
    bool Seek(int64_t offset, Origin origin) override;
    int64_t Tell() const override { return TellStream(stream_.get()); }

private:
    UniqueStream stream_;
};

}  // namespace kit::sound
