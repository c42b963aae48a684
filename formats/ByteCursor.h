#pragma once
// A bounded little-endian reader over bytes that came from outside the program (archives,
// sheets, fonts, maps, saves). Every read checks the bytes left first; a read that does not
// fit reads nothing, leaves the position where it was and marks the cursor failed, so a
// parser may run a whole record of reads and check `Failed()` once at the end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool Failed() const { return failed_; }

    // Moves to an absolute position; the end itself is allowed.
    bool Seek(std::size_t position) {
        if (position > bytes_.size()) return Fail();
        position_ = position;
        return true;
    }
    bool Skip(std::size_t count) {
        if (count > Remaining()) return Fail();
        position_ += count;
        return true;
    }

    bool U8(std::uint8_t& out) {
        if (Remaining() < 1) return Fail();
        out = bytes_[position_++];
        return true;
    }
    bool U16(std::uint16_t& out) {
        if (Remaining() < 2) return Fail();
        out = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return true;
    }
    bool U32(std::uint32_t& out) {
        if (Remaining() < 4) return Fail();
        out = static_cast<std::uint32_t>(bytes_[position_]) |
              static_cast<std::uint32_t>(bytes_[position_ + 1]) << 8 |
              static_cast<std::uint32_t>(bytes_[position_ + 2]) << 16 |
              static_cast<std::uint32_t>(bytes_[position_ + 3]) << 24;
        position_ += 4;
        return true;
    }
    bool I16(std::int16_t& out) {
        std::uint16_t raw;
        if (!U16(raw)) return false;
        out = static_cast<std::int16_t>(raw);
        return true;
    }
    bool I32(std::int32_t& out) {
        std::uint32_t raw;
        if (!U32(raw)) return false;
        out = static_cast<std::int32_t>(raw);
        return true;
    }
    // A view of the next `count` bytes, valid as long as the underlying bytes are.
    bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) {
        if (count > Remaining()) return Fail();
        out = bytes_.subspan(position_, count);
        position_ += count;
        return true;
    }
    // Copies the next destination.size() bytes.
    bool Copy(std::span<std::uint8_t> destination) {
        std::span<const std::uint8_t> view;
        if (!Bytes(destination.size(), view)) return false;
        std::copy(view.begin(), view.end(), destination.begin());
        return true;
    }

private:
    bool Fail() {
        failed_ = true;
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};
