#pragma once
// The bytes an Ogg decoder reads: a bounded, seekable run of bytes (an entry of a pack
// archive, a loose file, or memory). Every read and seek stays inside the run.

#include <cstddef>
#include <cstdint>

namespace kit::sound {

class ByteSource {
public:
    enum class Origin { Begin, Current, End };

    virtual ~ByteSource() = default;
    // Reads up to count bytes at the current position; returns how many were read.
    virtual size_t Read(void* destination, size_t count) = 0;
    // Moves the position; a target before the first byte or past the last is refused and
    // changes nothing (the end itself is allowed).
    virtual bool Seek(int64_t offset, Origin origin) = 0;
    virtual int64_t Tell() const = 0;
};

// Bytes in memory that outlive the source.
class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(int64_t(size)) {}

    size_t Read(void* destination, size_t count) override;
    bool Seek(int64_t offset, Origin origin) override;
    int64_t Tell() const override { return position_; }

private:
    const uint8_t* data_;
    int64_t size_;
    int64_t position_ = 0;
};

}  // namespace kit::sound
