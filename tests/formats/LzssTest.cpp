/*
 * Tests the LZSS decoder and its container. LzssDecodeStream decodes a bare stream into a buffer
 * of the wanted size. LzssDecode and LzssUnpackedSize read the container: a magic, a 32-bit
 * little-endian unpacked size, then the stream. UnpackIfLzss swaps a buffer's contents for the
 * unpacked data, or empties it and logs. Hand-written streams pin single cases, while random
 * streams and streams of close references are checked byte for byte against RingDecode.
 * LzssMaxUnpackedSize is shown exact against a search over every stream layout, and LzssPack
 * output is round-tripped through the decoder.
 */
#include "formats/DataLog.h"
#include "formats/Lzss.h"
#include "tools/pack/LzssEncoder.h"

#include "DataTestSupport.h"
#include "LzssRingDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

// Builds the container: the four magic bytes, the size low byte first, then the stream as given.
std::vector<std::uint8_t> Container(std::uint32_t size, std::vector<std::uint8_t> stream) {
    std::vector<std::uint8_t> bytes = Bytes("LZSS");
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(size >> shift));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

// Prefilling with 0xCC exposes bytes the decoder leaves unwritten; a failed decode yields no
// value, so it compares equal to RingDecode's nullopt.
std::optional<std::vector<std::uint8_t>> Decode(const std::vector<std::uint8_t>& stream, std::size_t size) {
    std::vector<std::uint8_t> out(size, 0xCC);
    if (!LzssDecodeStream(stream, out)) return std::nullopt;
    return out;
}

TEST(LzssDecode, HandWrittenStreams) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
        std::string expected;
    };
    const std::string a19(19, 'a');
    // Bytes 0xF0, 0xFF give position 0xF0 plus the high nibble moved up to 0xF00, which is 4080,
    // and length 0xF + 3 = 18. Copying from 4080 just after 'a' was written there rereads each
    // byte it copies, giving 19 'a'. Bytes 0xEE, 0xF7 give position 4078 and length 10: two ring
    // zeros, the four literals, then the two zeros just copied. After sixteen literals fill 4080
    // to 4095 and 'Q' lands at 0, bytes 0xFE, 0xF1 give position 4094 and length 4: 'o', 'p', 'Q',
    // then the 'o' just written.
    const Case cases[] = {
        {"eight literals, then a ninth item reads a new flag byte",
         {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i'}, "abcdefghi"},
        {"a reference before any output reads the ring's zeros", {0x00, 0x00, 0x00}, std::string(3, '\0')},
        {"a reference to 4080 right after one literal repeats it as it copies",
         {0x01, 'a', 0xF0, 0xFF}, a19},
        {"the size may end inside a reference", {0x01, 'a', 0xF0, 0xFF}, std::string(10, 'a')},
        {"a reference that starts in the zeros runs on into the output",
         {0x0F, 'x', 'y', 'z', 'w', 0xEE, 0xF7},
         std::string("xyzw") + std::string(2, '\0') + "xyzw" + std::string(2, '\0') + "xy"},
        {"the write index wraps from 4095 to 0 and references follow it",
         {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xFF, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p',
          0x01, 'Q', 0xFE, 0xF1},
         "abcdefghijklmnopQopQo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = Decode(c.stream, c.expected.size());
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(Text(*out), c.expected);
        // The library's decoder must match the plain ring model on every case.
        EXPECT_EQ(RingDecode(c.stream, c.expected.size()), out);
    }
}

TEST(LzssDecode, StreamsThatEndEarlyFail) {
    // Each stream runs out before the four requested bytes are produced.
    const std::vector<std::uint8_t> cases[] = {
        {},                     // no flag byte
        {0x01},                 // flag, no literal
        {0x00, 0x10},           // half a reference
        {0xFF, 'a', 'b', 'c'},  // three of the four literals asked for
    };
    for (const auto& stream : cases) {
        std::vector<std::uint8_t> out(4);
        EXPECT_FALSE(LzssDecodeStream(stream, out)) << stream.size();
    }
    std::vector<std::uint8_t> none;
    // A zero-size result succeeds without reading a flag byte, even from an empty stream.
    EXPECT_TRUE(LzssDecodeStream({}, none)) << "an empty result reads nothing";
}

TEST(LzssDecode, AgreesWithTheRingOnRandomStreams) {
    std::mt19937 random(20261214);
    for (int round = 0; round < 400; ++round) {
        // Random bytes always read as some mix of literals and references. With sizes up to 9999
        // from at most 1999 bytes, many streams run out first, so the decoders must agree on
        // failure as well as on bytes.
        std::vector<std::uint8_t> stream(random() % 2000);
        for (auto& b : stream) b = static_cast<std::uint8_t>(random());
        const std::size_t size = random() % 10000;
        EXPECT_EQ(Decode(stream, size), RingDecode(stream, size)) << "round " << round;
    }
}

// Streams of references close behind the output (1 to 20 bytes back, every length) among
// literals, decoded whole and cut short at every size near their end, as pictures of flat
// colour are: the copy of each reference must repeat its bytes exactly as the ring does.
TEST(LzssDecode, AgreesWithTheRingOnReferencesCloseBehind) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> stream;
        // produced counts the bytes decoded so far, which is how far past the ring start the next
        // write lands.
        std::size_t produced = 0;
        for (int group = 0; group < 40; ++group) {
            const std::size_t flagAt = stream.size();
            // Placeholder flag byte; a bit is set in it for each literal, since a clear bit means
            // a reference.
            stream.push_back(0);
            for (int item = 0; item < 8; ++item) {
                const std::size_t back = 1 + random() % 20;
                // A literal is forced while fewer than back bytes exist, so every reference stays
                // inside the output; otherwise a literal is chosen one time in four.
                if (back > produced || random() % 4 == 0) {
                    stream[flagAt] = static_cast<std::uint8_t>(stream[flagAt] | 1u << item);
                    stream.push_back(static_cast<std::uint8_t>(random()));
                    ++produced;
                    continue;
                }
                // With back as small as 1 and lengths up to 15 past kLzssMinMatch, a reference can
                // overlap the bytes it is producing.
                const std::size_t length = kLzssMinMatch + random() % 16;
                // The output byte written produced bytes after the ring start sits at that ring
                // index, so stepping back by back and wrapping at the ring size gives the source
                // position.
                const std::size_t position = (kLzssRingStart + produced - back) % kLzssRingSize;
                stream.push_back(static_cast<std::uint8_t>(position));
                // The second byte holds position bits 8 to 11 in its high nibble, since >> binds
                // tighter than & here, and the length minus kLzssMinMatch in its low nibble.
                stream.push_back(static_cast<std::uint8_t>((position >> 4 & 0xF0) | (length - kLzssMinMatch)));
                produced += length;
            }
        }
        // Cutting the wanted size by up to 30 bytes makes decodes stop inside references as well
        // as after literals.
        for (std::size_t cut = 0; cut <= 30 && cut <= produced; ++cut)
            EXPECT_EQ(Decode(stream, produced - cut), RingDecode(stream, produced - cut))
                << "round " << round << ", " << cut << " bytes short";
    }
}

TEST(LzssContainer, HeaderAndMagic) {
    // The size is read low byte first from bytes 4 to 7.
    EXPECT_EQ(LzssUnpackedSize(Container(0x12345678, {})), 0x12345678);
    // The full 32-bit range comes back as a positive 64-bit value, while -1 marks a bad magic or a
    // header shorter than 8 bytes.
    EXPECT_EQ(LzssUnpackedSize(Container(0xFFFFFFFF, {})), 0xFFFFFFFFll);
    EXPECT_EQ(LzssUnpackedSize(Bytes("LZSX\x04\x00\x00\x00")), -1);
    EXPECT_EQ(LzssUnpackedSize(Bytes("LZSS\x04\x00")), -1) << "short header";

    std::vector<std::uint8_t> out(4, 0xCC);
    EXPECT_FALSE(LzssDecode(Bytes("LZSX\x04\x00\x00\x00\x0F" "abcd"), out));
    EXPECT_EQ(out, std::vector<std::uint8_t>(4, 0xCC)) << "a wrong magic writes nothing";
    // The header asks for 5 bytes but out holds 4, so the call fails.
    EXPECT_FALSE(LzssDecode(Container(5, {0x1F, 'a', 'b', 'c', 'd', 'e'}), out)) << "destination too small";
    EXPECT_TRUE(LzssDecode(Container(4, {0x0F, 'a', 'b', 'c', 'd'}), out));
    EXPECT_EQ(Text(out), "abcd");
}

// Collects every message sent to the data log, so the tests can see whether a failure was logged.
std::string gLog;
void Capture(std::string_view text) { gLog += text; }

TEST(LzssContainer, UnpackIfLzss) {
    SetDataLogSink(&Capture);
    // The text starts with "LZS " rather than the full magic, so the buffer is not a container; it
    // is left as it is and the call succeeds.
    std::vector<std::uint8_t> plain = Bytes("LZS plain");
    EXPECT_TRUE(UnpackIfLzss(plain));
    EXPECT_EQ(Text(plain), "LZS plain");

    std::vector<std::uint8_t> packed = Container(4, {0x0F, 'a', 'b', 'c', 'd'});
    EXPECT_TRUE(UnpackIfLzss(packed));
    EXPECT_EQ(Text(packed), "abcd");

    std::vector<std::uint8_t> empty = Container(0, {});
    EXPECT_TRUE(UnpackIfLzss(empty));
    EXPECT_TRUE(empty.empty());
    // None of the successful calls above may log.
    EXPECT_TRUE(gLog.empty());

    // Each buffer must fail, end up empty and log. A flag byte 0 followed by 0x00, 0x0F is one
    // 18-byte reference, and nothing else fits in three bytes, so neither 19 nor 0xFFFFFFFF can be
    // produced.
    const std::vector<std::uint8_t> refused[] = {
        Bytes("LZSS\x01"),                               // short header
        Container(5, {0x1F, 'a', 'b'}),                  // short stream
        Container(0xFFFFFFFF, {0x00, 0x00, 0x0F}),       // no stream this short could produce it
        Container(19, {0x00, 0x00, 0x0F}),               // one past what one reference can give
    };
    for (std::vector<std::uint8_t> buffer : refused) {
        gLog.clear();
        EXPECT_FALSE(UnpackIfLzss(buffer));
        EXPECT_TRUE(buffer.empty());
        // The expected failure text is matched as raw bytes.
        EXPECT_NE(gLog.find("\x83\x66\x83\x52\x81\x5B\x83\x68"), std::string::npos) << "logs the failure";
    }
    // Asking for exactly 18 from the same stream succeeds; the ring still holds zeros at position
    // 0.
    std::vector<std::uint8_t> exact = Container(18, {0x00, 0x00, 0x0F});
    EXPECT_TRUE(UnpackIfLzss(exact)) << "the largest size a stream can give is accepted";
    EXPECT_EQ(exact, std::vector<std::uint8_t>(18, 0));
    // Unhooks the sink so later tests do not write into gLog.
    SetDataLogSink(nullptr);
}

// The most a stream of `length` bytes can produce, over every layout of flag bytes, literals
// and references (the decoder may stop anywhere, so unused bytes are allowed).
std::uint64_t MostOverEveryLayout(std::size_t length) {
    // best[n][k]: the most from n bytes when k items of the current group are still open.
    std::vector<std::array<std::uint64_t, 9>> best(length + 1);
    // Filled from shorter lengths upward. With k == 0 the next byte must be a flag byte opening
    // eight items. Otherwise an item is either a literal, one byte giving 1, or a reference, two
    // bytes giving kLzssMaxMatch. most starts at 0 because decoding may stop with bytes unused.
    // For example, 20 bytes give a flag, eight references, a flag and one reference: 144 + 18 =
    // 162.
    for (std::size_t n = 0; n <= length; ++n) {
        for (std::size_t k = 0; k <= 8; ++k) {
            std::uint64_t most = 0;
            if (k == 0) {
                if (n >= 1) most = best[n - 1][8];
            } else {
                if (n >= 1) most = std::max(most, 1 + best[n - 1][k - 1]);
                if (n >= 2) most = std::max(most, kLzssMaxMatch + best[n - 2][k - 1]);
            }
            best[n][k] = most;
        }
    }
    // The stream begins needing its first flag byte.
    return best[length][0];
}

// A stream of `length` bytes that produces LzssMaxUnpackedSize(length) zeros: full groups of
// 18-byte references, then as many references as fit and a literal for a leftover byte.
std::vector<std::uint8_t> LargestStream(std::size_t length) {
    std::vector<std::uint8_t> stream;
    while (stream.size() < length) {
        // Up to 16 item bytes follow each flag byte: each pair is an 18-byte reference, and an odd
        // leftover byte becomes a literal. For length 4, items is 3, so flag 0x02 marks a literal
        // after one reference, giving 18 + 1 = 19 zeros.
        const std::size_t items = std::min<std::size_t>(length - stream.size() - 1, 16);
        const std::size_t references = items / 2;
        stream.push_back(static_cast<std::uint8_t>(items % 2 ? 1u << references : 0u));
        // Each reference is position 0 with length 18; only zeros are ever written, so every copy
        // yields zeros.
        for (std::size_t i = 0; i < references; ++i) stream.insert(stream.end(), {0x00, 0x0F});
        if (items % 2) stream.push_back(0x00);
    }
    return stream;
}

TEST(LzssContainer, MaxUnpackedSizeIsExactForEveryStreamLength) {
    // Hand-checked values: 3 bytes hold a flag and one reference, giving 18. 17 and 18 bytes both
    // stop at a full group of eight references, 144, since a lone extra byte can only be a flag.
    // 19 bytes add a literal.
    const std::pair<std::uint64_t, std::uint64_t> pinned[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 18}, {4, 19}, {17, 144}, {18, 144}, {19, 145}, {20, 162}, {34, 288}};
    for (const auto& [length, most] : pinned) EXPECT_EQ(LzssMaxUnpackedSize(length), most) << length;

    for (std::size_t length = 0; length <= 300; ++length) {
        SCOPED_TRACE(length);
        const std::uint64_t most = LzssMaxUnpackedSize(length);
        ASSERT_EQ(most, MostOverEveryLayout(length));

        // The bound is reached, by both decoders and by the container path; one more byte is not.
        const std::vector<std::uint8_t> stream = LargestStream(length);
        ASSERT_EQ(stream.size(), length);
        // out is sized exactly to the bound, so the library decoder must fill all of it with
        // zeros.
        std::vector<std::uint8_t> out(most, 0xCC);
        EXPECT_TRUE(LzssDecodeStream(stream, out));
        EXPECT_EQ(out, std::vector<std::uint8_t>(most, 0));
        EXPECT_TRUE(RingDecode(stream, most).has_value());
        EXPECT_FALSE(RingDecode(stream, most + 1).has_value());
        // A zero-size container was already checked above.
        if (most > 0) {
            std::vector<std::uint8_t> container = Container(static_cast<std::uint32_t>(most), stream);
            EXPECT_TRUE(UnpackIfLzss(container));
            EXPECT_EQ(container.size(), most);
        }
    }
}

TEST(LzssContainer, RunsOfEqualBytesLoadFromTheirContainers) {
    // 1 + 18m equal bytes pack to a literal and references, ending on an unpaired byte.
    for (std::size_t size = 1; size <= 80; ++size) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> data(size, 'a');
        // LzssPack output is a full container, so UnpackIfLzss replaces it with the decoded bytes.
        std::vector<std::uint8_t> buffer = LzssPack(data);
        ASSERT_TRUE(UnpackIfLzss(buffer));
        EXPECT_EQ(buffer, data);
    }
}

// Every kind stops writing at size, even mid-run or mid-word, so the result is exactly size bytes;
// the same generator carries on across calls.
std::vector<std::uint8_t> Sample(std::mt19937& random, int kind, std::size_t size) {
    std::vector<std::uint8_t> data(size);
    static const char* const kWords[] = {"stage ", "Nelet ", "walks ", "to ", "Sorvin ", "\r\n", "block "};
    std::size_t i = 0;
    while (i < size) {
        switch (kind) {
            case 0: data[i++] = static_cast<std::uint8_t>(random()); break;  // noise
            case 1: {                                                          // runs
                const std::uint8_t value = static_cast<std::uint8_t>(random() % 3);
                for (std::size_t n = random() % 40; n > 0 && i < size; --n) data[i++] = value;
                break;
            }
            case 2: {                                                          // words
                for (const char* w = kWords[random() % 7]; *w && i < size; ++w) data[i++] = static_cast<std::uint8_t>(*w);
                break;
            }
            default: data[i++] = 0; break;                                     // zeros
        }
    }
    return data;
}

TEST(LzssRoundTrip, WriterOutputDecodesToItsInput) {
    std::mt19937 random(7);
    // Sizes straddle the 18-byte longest reference and the 4096-byte ring, plus inputs well beyond
    // one ring.
    const std::size_t sizes[] = {0, 1, 2, 3, 17, 18, 19, 4095, 4096, 4097, 9000, 70000};
    for (int kind = 0; kind < 4; ++kind) {
        for (std::size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " size " << size);
            const std::vector<std::uint8_t> data = Sample(random, kind, size);
            const std::vector<std::uint8_t> container = LzssPack(data);
            // The container must record the input length as its unpacked size.
            ASSERT_EQ(LzssUnpackedSize(container), static_cast<std::int64_t>(size));
            std::vector<std::uint8_t> out(size);
            ASSERT_TRUE(LzssDecode(container, out));
            EXPECT_EQ(out, data);
            // A second decode starts from the same clean ring.
            std::vector<std::uint8_t> again(size);
            ASSERT_TRUE(LzssDecode(container, again));
            EXPECT_EQ(again, data);
            // A run of zeros at least one ring long must pack below one eighth of its size.
            if (kind == 3 && size >= 4096) {
                EXPECT_LT(container.size(), size / 8) << "zeros pack";
            }
        }
    }
}

}  // namespace
