#pragma once
// Appends little-endian integers and raw bytes to a growing buffer: the writing side of
// ByteCursor, for the tools that make the game's files.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

class ByteWriter {
public:
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value) {
        U8(static_cast<std::uint8_t>(value));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Append(std::span<const std::uint8_t> bytes) { AppendRaw(bytes.data(), bytes.size()); }
    void Append(std::string_view text) { AppendRaw(text.data(), text.size()); }
    // A text in a fixed field of `width` bytes, cut to fit and padded with zeros.
    void Field(std::string_view text, std::size_t width) {
        const std::size_t used = text.size() < width ? text.size() : width;
        Append(text.substr(0, used));
        bytes_.insert(bytes_.end(), width - used, 0);
    }
    void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

private:
    void AppendRaw(const void* data, std::size_t size) {
        if (size == 0) return;
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        std::memcpy(bytes_.data() + at, data, size);
    }

    std::vector<std::uint8_t> bytes_;
};
