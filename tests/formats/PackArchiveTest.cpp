/*
 * Tests the pack archive helpers. PackKey hashes a file name so that names differing only in
 * letter case or slash direction share a key. FindPackEntry and FindPackKey look up a name or key
 * in a directory sorted by key. ParsePackHeader and ParsePackDirectory read a file's 8-byte header
 * and its directory. Archives here are built as the magic, an entry count, 80-byte entries (64
 * zero bytes, then key, reserved, offset and size) and trailing data, and parsing must refuse
 * anything that runs past the file.
 */
#include "formats/PackArchive.h"
#include "tools/pack/ByteWriter.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PackKey, EquivalentNamesShareAKey) {
    // Every spelling below must give this same key.
    EXPECT_EQ(PackKey("FONT.LFD"), 0x2EADD227u);
    const char* const same[] = {"font.lfd", "Font.Lfd", "FONT.LFD"};
    for (const char* name : same) EXPECT_EQ(PackKey(name), 0x2EADD227u) << name;
    // The view is 12 bytes long and ends in four zeros; the key must stop at the first zero.
    EXPECT_EQ(PackKey(std::string_view("font.lfd\0\0\0\0", 12)), 0x2EADD227u) << "ends at the terminator";
    EXPECT_EQ(PackKey("data/font/big.tga"), PackKey("DATA\\FONT\\BIG.TGA"));
    EXPECT_EQ(PackKey("a/b\\c"), PackKey("a\\b/c"));
    // Trail bytes are part of their character: neither case-folded nor turned into '\'.
    EXPECT_NE(PackKey("\x83\x61"), PackKey("\x83\x41"));
    EXPECT_NE(PackKey("\x82\x2F"), PackKey("\x82\x5C"));
    EXPECT_NE(PackKey("font.lfd"), PackKey("font.lf"));
}

// Entry i has reserved i * 7, offset i * 100 and size i + 1, so each lookup can be checked field
// by field; the sort by key is the order the lookups take as given.
std::vector<PackEntry> Directory(int count) {
    std::vector<PackEntry> directory;
    for (int i = 0; i < count; ++i) {
        const std::string name = "entry" + std::to_string(i) + ".dat";
        directory.push_back({PackKey(name), static_cast<std::uint32_t>(i * 7), static_cast<std::uint32_t>(i * 100),
                             static_cast<std::uint32_t>(i + 1)});
    }
    std::sort(directory.begin(), directory.end(), [](const PackEntry& a, const PackEntry& b) { return a.key < b.key; });
    return directory;
}

TEST(FindPackEntry, FindsEveryEntryAndMissesTheGaps) {
    for (int count : {1, 2, 5, 6, 7, 100}) {
        SCOPED_TRACE(count);
        const std::vector<PackEntry> directory = Directory(count);
        for (int i = 0; i < count; ++i) {
            const std::string name = "ENTRY" + std::to_string(i) + ".DAT";
            std::uint32_t offset = 0, size = 0, reserved = 0;
            ASSERT_TRUE(FindPackEntry(directory, name, &offset, &size, &reserved)) << name;
            EXPECT_EQ(offset, static_cast<std::uint32_t>(i * 100));
            EXPECT_EQ(size, static_cast<std::uint32_t>(i + 1));
            EXPECT_EQ(reserved, static_cast<std::uint32_t>(i * 7));
            // All three outputs may be null when only presence is wanted.
            EXPECT_TRUE(FindPackEntry(directory, name, nullptr, nullptr, nullptr));
        }
        // Keys just beside every stored key, below the first and above the last.
        for (const PackEntry& entry : directory) {
            // key - 1 or key + 1 may be another entry's key, so whether it should be found is
            // decided by scanning the directory.
            for (std::uint32_t key : {entry.key - 1, entry.key + 1}) {
                const bool stored = std::any_of(directory.begin(), directory.end(),
                                                [key](const PackEntry& e) { return e.key == key; });
                EXPECT_EQ(FindPackKey(directory, key) != nullptr, stored) << key;
            }
        }
        // The returned pointer points into the directory passed in, checked at both ends.
        EXPECT_EQ(FindPackKey(directory, directory.front().key), &directory.front());
        EXPECT_EQ(FindPackKey(directory, directory.back().key), &directory.back());
    }
    // An empty directory finds nothing.
    EXPECT_FALSE(FindPackEntry({}, "entry0.dat", nullptr, nullptr, nullptr));
}

// count is written independently of entries, so a header can claim more entries than follow.
std::vector<std::uint8_t> Archive(std::uint32_t count, std::vector<PackEntry> entries, std::size_t dataBytes) {
    ByteWriter writer;
    writer.Append("PACK");
    writer.U32(count);
    for (const PackEntry& entry : entries) {
        writer.Zeros(64);
        writer.U32(entry.key);
        writer.U32(entry.reserved);
        writer.U32(entry.offset);
        writer.U32(entry.size);
    }
    writer.Zeros(dataBytes);
    return writer.Bytes();
}

std::optional<std::vector<PackEntry>> Parse(const std::vector<std::uint8_t>& file) {
    // At most the first 8 bytes are passed, so a short file reaches ParsePackHeader as a short
    // span, along with the full file length.
    const auto count = ParsePackHeader(std::span(file).first(std::min<std::size_t>(8, file.size())), file.size());
    if (!count) return std::nullopt;
    // The directory starts right after the 8-byte header.
    return ParsePackDirectory(std::span(file).subspan(8), *count, file.size());
}

TEST(PackDirectory, RefusesWhatDoesNotFitTheFile) {
    // One entry ends the directory at 8 + 80 = 88, so 4 data bytes there end exactly at the file's
    // end, 92.
    const PackEntry one{1, 0, 88, 4};
    EXPECT_TRUE(Parse(Archive(1, {one}, 4)).has_value());
    // Each field at its own place: key at 64, reserved at 68, offset at 72, size at 76.
    const auto fields = Parse(Archive(1, {{0xA1B2C3D4, 0x0BADF00D, 89, 3}}, 4));
    ASSERT_TRUE(fields.has_value());
    ASSERT_EQ(fields->size(), 1u);
    EXPECT_EQ(fields->front().key, 0xA1B2C3D4u);
    EXPECT_EQ(fields->front().reserved, 0x0BADF00Du);
    EXPECT_EQ(fields->front().offset, 89u);
    EXPECT_EQ(fields->front().size, 3u);
    EXPECT_TRUE(Parse(Archive(0, {}, 0)).has_value()) << "an empty archive is an archive";
    // Offset 92 with size 0 ends exactly at the end of the file.
    EXPECT_TRUE(Parse(Archive(1, {{1, 0, 92, 0}}, 4)).has_value()) << "an empty entry at the very end";

    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    std::vector<std::uint8_t> wrongMagic = Archive(1, {one}, 4);
    wrongMagic[0] = 'Q';
    // 0x04000000 entries of 80 bytes each need far more than the file holds. Offset 0xFFFFFFF0
    // plus 0x20 passes 32 bits and wraps to 0x10, yet must still be refused.
    const Case cases[] = {
        {"short header", Bytes("PACK\x01")},
        {"wrong magic", wrongMagic},
        {"count larger than the file", Archive(0x04000000, {one}, 4)},
        {"count past the end by one entry", Archive(2, {one}, 4)},
        {"entry data past the end", Archive(1, {{1, 0, 88, 5}}, 4)},
        {"offset past the end", Archive(1, {{1, 0, 0xFFFFFFF0, 0x20}}, 4)},
    };
    for (const Case& c : cases) EXPECT_FALSE(Parse(c.file).has_value()) << c.what;
}

}  // namespace
