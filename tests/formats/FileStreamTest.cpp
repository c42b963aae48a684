/*
 * Tests the FileStream handles that OpenStream returns for an archive entry and for a loose file.
 * Size, reads, seeks and tells all count from the entry's own start and stay within its size,
 * whichever kind of source backs the stream.
 */
#include "formats/FileStream.h"
#include "formats/PackSlots.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with slot 0 holding the data folder and data.bin.
class Streams : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        // The entry sits between neighbours, so a read past its end would show their bytes.
        WritePack("data.bin", {{"a.txt", Bytes("AAAAAAAA")}, {"mid.ogg", Bytes("0123456789")}, {"z.txt", Bytes("ZZZZ")}});
        WriteFile("data/loose.txt", "loose file");
        ASSERT_TRUE(RegisterPack(0, "data", "data.bin"));
    }
};

TEST_F(Streams, ArchiveEntryStreamIsClampedToTheEntry) {
    UniqueStream stream(OpenStream("MID.OGG"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->inPack, 1u);
    EXPECT_EQ(StreamSize(stream.get()), 10u);
    EXPECT_EQ(stream->name, "data.bin") << "the sound layer reopens the archive by this name";
    // Entry data begins after the eight-byte header and the three 80-byte directory entries, at
    // byte 248 or later.
    EXPECT_GE(stream->start, 8u + 3 * 80);

    char buffer[32] = {};
    EXPECT_EQ(ReadStream(stream.get(), 4, buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(TellStream(stream.get()), 4u);
    EXPECT_EQ(ReadStream(stream.get(), 32, buffer), 6u) << "only what is left of the entry";
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(ReadStream(stream.get(), 32, buffer), 0u) << "at the end";
}

TEST_F(Streams, LooseStream) {
    UniqueStream stream(OpenStream("loose.txt"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->inPack, 0u);
    EXPECT_EQ(stream->start, 0u);
    EXPECT_EQ(stream->name, "data/loose.txt");
    char buffer[32] = {};
    EXPECT_EQ(ReadStream(stream.get(), 32, buffer), 10u);
    EXPECT_EQ(std::string(buffer, 10), "loose file");
}

// Each case first seeks from the start to first, then applies the seek under test. Positions from
// 0 to the size 10 inclusive are accepted, and a refused seek, even one whose offset would
// overflow, leaves the position where it was. Origin 3 is none of the named origins. Both streams
// are ten bytes long, so one table serves both.
TEST_F(Streams, SeekOrigins) {
    struct Case {
        const char* what;
        std::int64_t first;  // from the start, before the seek under test
        std::int64_t offset;
        int origin;
        bool accepted;
        std::uint32_t position;  // after the seek, relative to the start
    };
    const Case cases[] = {
        {"from the start", 0, 3, kSeekStart, true, 3},
        {"from the current position", 4, 2, kSeekCurrent, true, 6},
        {"back from the current position", 4, -4, kSeekCurrent, true, 0},
        {"from the end", 0, -3, kSeekEnd, true, 7},
        {"exactly the end", 2, 0, kSeekEnd, true, 10},
        {"exactly the end from the start", 2, 10, kSeekStart, true, 10},
        {"one past the end", 2, 11, kSeekStart, false, 2},
        {"one past the end from the end", 2, 1, kSeekEnd, false, 2},
        {"before the start", 2, -3, kSeekCurrent, false, 2},
        {"before the start from the start", 5, -1, kSeekStart, false, 5},
        {"a huge offset", 5, INT64_MAX, kSeekCurrent, false, 5},
        {"a huge negative offset", 5, INT64_MIN, kSeekEnd, false, 5},
        {"an unknown origin", 5, 0, 3, false, 5},
    };
    for (const char* name : {"mid.ogg", "loose.txt"}) {
        UniqueStream stream(OpenStream(name));
        ASSERT_TRUE(stream);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            ASSERT_TRUE(SeekStream(stream.get(), c.first, kSeekStart));
            EXPECT_EQ(SeekStream(stream.get(), c.offset, c.origin), c.accepted);
            EXPECT_EQ(TellStream(stream.get()), c.position);
        }
        char byte = 0;
        // One byte back from the end is the last byte of each stream: '9' of the entry and 'e' of
        // "loose file".
        ASSERT_TRUE(SeekStream(stream.get(), -1, kSeekEnd));
        EXPECT_EQ(ReadStream(stream.get(), 1, &byte), 1u);
        EXPECT_EQ(byte, std::string(name) == "mid.ogg" ? '9' : 'e');
    }
}

TEST_F(Streams, NullStreamsAndClosedHandles) {
    char buffer[4];
    EXPECT_EQ(StreamSize(nullptr), 0u);
    EXPECT_EQ(ReadStream(nullptr, 4, buffer), 0u);
    EXPECT_FALSE(SeekStream(nullptr, 0, kSeekStart));
    EXPECT_EQ(TellStream(nullptr), 0u);
    CloseStream(nullptr);
    // A default FileStream has no open file behind it, so even with a size set it refuses to read
    // or seek.
    FileStream detached;
    detached.size = 4;
    EXPECT_EQ(ReadStream(&detached, 4, buffer), 0u);
    EXPECT_FALSE(SeekStream(&detached, 0, kSeekStart));
}

TEST_F(Streams, StreamsOutliveTheirSlot) {
    UniqueStream stream(OpenStream("z.txt"));
    ASSERT_TRUE(stream);
    // Releasing the slots closes the archive the slot holds, yet the stream still reads all four
    // bytes of z.txt.
    ReleasePackSlots();
    char buffer[8] = {};
    EXPECT_EQ(ReadStream(stream.get(), 8, buffer), 4u) << "each stream owns its own descriptor";
    EXPECT_EQ(std::string(buffer, 4), "ZZZZ");
}

}  // namespace
