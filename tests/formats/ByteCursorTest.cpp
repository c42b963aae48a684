/*
 * Checks that ByteCursor reads little-endian integers and byte views from a fixed buffer, and that
 * a read, seek or skip past the end returns false and leaves the position where it was.
 */
#include "formats/ByteCursor.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ByteCursor, ReadsLittleEndianAndRefusesShortReads) {
    const std::array<std::uint8_t, 9> bytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF};
    ByteCursor cursor(bytes);
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::int16_t i16 = 0;
    EXPECT_TRUE(cursor.U8(u8));
    EXPECT_TRUE(cursor.U16(u16));
    EXPECT_TRUE(cursor.U32(u32));
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_FALSE(cursor.Failed());

    // Seven of the nine bytes are used, so a four-byte read is refused and Failed turns true, yet
    // the I16 below still reads the two bytes left: 0xFE then 0xFF give 0xFFFE, which is -2.
    EXPECT_FALSE(cursor.U32(u32)) << "two bytes left";
    EXPECT_TRUE(cursor.Failed());
    EXPECT_EQ(cursor.Position(), 7u) << "a refused read moves nothing";
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_TRUE(cursor.I16(i16));
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_FALSE(cursor.U8(u8));
}

TEST(ByteCursor, ViewsSeeksAndSkips) {
    const std::array<std::uint8_t, 6> bytes = {'a', 'b', 'c', 'd', 0xFF, 0xFF};
    ByteCursor cursor(bytes);
    std::span<const std::uint8_t> view;
    EXPECT_TRUE(cursor.Bytes(3, view));
    EXPECT_EQ(view.size(), 3u);
    EXPECT_EQ(view[2], 'c');
    std::int32_t minusOne = 0;
    EXPECT_TRUE(cursor.Seek(2));
    EXPECT_TRUE(cursor.Skip(0));
    EXPECT_TRUE(cursor.I32(minusOne));
    // Bytes 'c' (0x63), 'd' (0x64), 0xFF and 0xFF, read low byte first.
    EXPECT_EQ(minusOne, static_cast<std::int32_t>(0xFFFF6463u));
    EXPECT_TRUE(cursor.Seek(6)) << "the end itself";
    EXPECT_FALSE(cursor.Seek(7));
    EXPECT_FALSE(cursor.Skip(1));
    std::array<std::uint8_t, 2> copy{};
    EXPECT_TRUE(cursor.Seek(0));
    EXPECT_TRUE(cursor.Copy(copy));
    EXPECT_EQ(copy[1], 'b');
    EXPECT_FALSE(cursor.Bytes(5, view));
    EXPECT_EQ(cursor.Position(), 2u);
}

}  // namespace
