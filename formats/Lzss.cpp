#include "formats/Lzss.h"

#include "formats/ByteCursor.h"
#include "formats/DataLog.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kMagic[4] = {'L', 'Z', 'S', 'S'};

// " {", "　　ファイルのデコードに失敗" (file decode failed), "} " in Shift-JIS.
constexpr char kDecodeFailure[] =
    " {\n"
    "\x81\x40\x81\x40\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x83\x66\x83\x52\x81\x5B\x83\x68"
    "\x82\xC9\x8E\xB8\x94\x73\n"
    "} ";

// A reference is copied eight bytes at a time and may write up to seven bytes past its length,
// which the output that follows overwrites; the caller keeps that much room before the end.
constexpr std::size_t kWordSlack = 7;

// The eight bytes that a reference 1, 2 or 4 bytes back repeats: its pattern, which recurs
// every eight bytes.
std::uint64_t RepeatedWord(const std::uint8_t* src, std::size_t back) {
    if (back == 1) return src[0] * std::uint64_t{0x0101010101010101};
    if (back == 2) {
        std::uint16_t half = 0;
        std::memcpy(&half, src, 2);
        return half * std::uint64_t{0x0001000100010001};
    }
    std::uint32_t quarter = 0;
    std::memcpy(&quarter, src, 4);
    return quarter * std::uint64_t{0x0000000100000001};
}

// Copies `length` bytes from `back` bytes behind `dst` as a forward byte copy would, so a
// reference shorter than its length repeats its bytes. Flat pictures are mostly references
// to the pixel before (4 bytes back) or further, which this copies in whole words.
void CopyReference(std::uint8_t* dst, std::size_t back, std::size_t length) {
    const std::uint8_t* src = dst - back;
    if (back >= 8) {
        for (std::size_t k = 0; k < length; k += 8) std::memcpy(dst + k, src + k, 8);
    } else if (back == 1 || back == 2 || back == 4) {
        const std::uint64_t word = RepeatedWord(src, back);
        for (std::size_t k = 0; k < length; k += 8) std::memcpy(dst + k, &word, 8);
    } else {
        for (std::size_t k = 0; k < length; ++k) dst[k] = src[k];
    }
}

}  // namespace

bool IsLzssContainer(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

std::int64_t LzssUnpackedSize(std::span<const std::uint8_t> container) {
    ByteCursor cursor(container);
    std::uint32_t size = 0;
    if (!IsLzssContainer(container) || !cursor.Skip(4) || !cursor.U32(size)) return -1;
    return size;
}

std::uint64_t LzssMaxUnpackedSize(std::uint64_t streamLength) {
    // A full group is a flag byte and eight 2-byte references: 17 bytes for 144. The rest is
    // a flag byte and as many references as fit; a byte left over is one more literal.
    const std::uint64_t groups = streamLength / 17;
    const std::uint64_t rest = streamLength % 17;
    if (rest == 0) return groups * 144;
    const std::uint64_t items = rest - 1;
    return groups * 144 + items / 2 * kLzssMaxMatch + items % 2;
}

bool LzssDecodeStream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> destination) {
    // The ring always holds the last 4096 bytes output, preceded by zeros; ring position p read
    // when the write index is w is therefore the byte `back` = ((w - p - 1) mod 4096) + 1 bytes
    // behind the output, or a zero before the output's start. Decoding straight into the
    // destination keeps the copy a plain overlapping move.
    const std::uint8_t* in = stream.data();
    const std::uint8_t* const inEnd = in + stream.size();
    std::uint8_t* const out = destination.data();
    const std::size_t total = destination.size();
    std::size_t produced = 0;
    unsigned flags = 0;
    while (produced < total) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == inEnd) return false;
            flags = *in++ | 0xFF00u;
        }
        if (flags & 1) {
            if (in == inEnd) return false;
            out[produced++] = *in++;
            continue;
        }
        if (inEnd - in < 2) return false;
        const std::size_t position = in[0] | (in[1] & 0xF0u) << 4;
        const std::size_t length = std::min<std::size_t>((in[1] & 0x0Fu) + kLzssMinMatch, total - produced);
        in += 2;
        const std::size_t write = (kLzssRingStart + produced) % kLzssRingSize;
        const std::size_t back = ((write - position - 1) & (kLzssRingSize - 1)) + 1;
        std::uint8_t* dst = out + produced;
        if (back > produced) {
            // The reference starts in the ring's initial zeros and may run on into the output.
            const std::size_t zeros = std::min(length, back - produced);
            std::memset(dst, 0, zeros);
            for (std::size_t k = zeros; k < length; ++k) dst[k] = out[produced + k - back];
        } else if (total - produced >= kLzssMaxMatch + kWordSlack) {
            CopyReference(dst, back, length);
        } else if (back >= length) {
            std::memcpy(dst, dst - back, length);
        } else {
            const std::uint8_t* src = dst - back;
            for (std::size_t k = 0; k < length; ++k) dst[k] = src[k];
        }
        produced += length;
    }
    return true;
}

bool LzssDecode(std::span<const std::uint8_t> container, std::span<std::uint8_t> destination) {
    const std::int64_t size = LzssUnpackedSize(container);
    if (size < 0 || destination.size() < static_cast<std::uint64_t>(size)) return false;
    return LzssDecodeStream(container.subspan(kLzssHeaderSize),
                            destination.first(static_cast<std::size_t>(size)));
}

bool UnpackIfLzss(std::vector<std::uint8_t>& buffer) {
    if (!IsLzssContainer(buffer)) return true;
    const std::int64_t size = LzssUnpackedSize(buffer);
    bool ok = size >= 0 && static_cast<std::uint64_t>(size) <=
                               LzssMaxUnpackedSize(buffer.size() - kLzssHeaderSize);
    if (ok) {
        std::vector<std::uint8_t> unpacked(static_cast<std::size_t>(size));
        ok = LzssDecode(buffer, unpacked);
        if (ok) buffer.swap(unpacked);
    }
    if (!ok) {
        buffer.clear();
        buffer.shrink_to_fit();
        WriteDataLog(kDecodeFailure);
    }
    return ok;
}
