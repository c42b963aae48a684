/*
 * Compresses bytes into the LZSS stream and wraps it in a container. LzssEncodeStream greedily
 * takes the longest match found through hash chains over three-byte prefixes, writing one flag
 * byte ahead of every eight items. LzssPack adds "LZSS" and the size in front of the stream.
 */
#include "tools/pack/LzssEncoder.h"

#include "formats/Lzss.h"
#include "tools/pack/ByteWriter.h"

#include <algorithm>

namespace {

constexpr std::size_t kHashBits = 15;
// Caps how many candidates are tried at each position.
constexpr int kMaxChain = 128;

std::size_t Hash(const std::uint8_t* p) {
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    // Multiplicative hash: the top kHashBits bits of the product pick one of 32768 buckets.
    return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::vector<std::uint8_t> LzssEncodeStream(std::span<const std::uint8_t> data) {
    // History = the ring's initial zeros followed by the data; a match `back` bytes behind the
    // output is ring position (write index - back) mod 4096.
    const std::size_t history = kLzssRingSize;
    std::vector<std::uint8_t> buffer(history + data.size(), 0);
    std::copy(data.begin(), data.end(), buffer.begin() + history);
    const std::size_t end = buffer.size();

    // head holds the newest position for each bucket, and previous links each position to the next
    // older one with the same hash; -1 ends a chain.
    std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int64_t> previous(end, -1);
    auto insert = [&](std::size_t position) {
        if (position + kLzssMinMatch > end) return;
        const std::size_t h = Hash(&buffer[position]);
        previous[position] = head[h];
        head[h] = static_cast<std::int64_t>(position);
    };
    // The ring's zeros are hashed first so that early data can refer to them.
    for (std::size_t p = 0; p < history; ++p) insert(p);

    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 2 + 16);
    std::size_t flagIndex = 0;
    int items = 8;
    // A new flag byte starts every eight items, and its bits are filled from low to high.
    auto beginItem = [&]() {
        if (items == 8) {
            flagIndex = out.size();
            out.push_back(0);
            items = 0;
        }
    };

    std::size_t i = history;
    while (i < end) {
        std::size_t bestLength = 0;
        std::size_t bestBack = 0;
        const std::size_t limit = std::min(kLzssMaxMatch, end - i);
        if (limit >= kLzssMinMatch) {
            std::int64_t candidate = head[Hash(&buffer[i])];
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                const std::size_t j = static_cast<std::size_t>(candidate);
                const std::size_t back = i - j;
                // Chains run from newest to oldest, so once one candidate is too far back every
                // later one is too.
                if (back > kLzssRingSize) break;
                std::size_t length = 0;
                while (length < limit && buffer[j + length] == buffer[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestBack = back;
                    if (length == limit) break;
                }
                candidate = previous[j];
            }
        }
        beginItem();
        if (bestLength >= kLzssMinMatch) {
            // The first byte is written at 4080; a match 16 back is at position 4064 = 0xFE0,
            // stored as 0xE0 then 0xF0 | (length - 3).
            const std::size_t write = (kLzssRingStart + (i - history)) % kLzssRingSize;
            const std::size_t position = (write + kLzssRingSize - bestBack) % kLzssRingSize;
            out.push_back(static_cast<std::uint8_t>(position & 0xFF));
            out.push_back(static_cast<std::uint8_t>((position >> 4 & 0xF0) | (bestLength - kLzssMinMatch)));
            // Every matched position is hashed so that later matches can start inside it.
            for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            // A set bit marks a literal, and a clear bit marks a reference.
            out[flagIndex] = static_cast<std::uint8_t>(out[flagIndex] | 1u << items);
            out.push_back(buffer[i]);
            insert(i);
            ++i;
        }
        ++items;
    }
    return out;
}

std::vector<std::uint8_t> LzssPack(std::span<const std::uint8_t> data) {
    ByteWriter writer;
    writer.Append("LZSS");
    writer.U32(static_cast<std::uint32_t>(data.size()));
    writer.Append(LzssEncodeStream(data));
    return std::move(writer.Bytes());
}
