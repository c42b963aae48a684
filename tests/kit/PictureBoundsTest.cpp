// Pictures that claim more pixels than their bytes could hold are refused before anything is
// allocated for them; tightly packed real ones still load.

#include "formats/Crc32.h"
#include "kit/render/Picture.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32BigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Bits into a deflate stream, least significant first; Huffman codes go most significant first.
class BitWriter {
public:
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    Bytes Take() { return std::move(bytes_); }

private:
    void Bit(std::uint32_t bit) {
        if (used_ == 0) bytes_.push_back(0);
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | bit << used_);
        used_ = (used_ + 1) % 8;
    }
    Bytes bytes_;
    int used_ = 0;
};

// A zlib stream of `size` zero bytes in one fixed-Huffman block: a literal, then 258-byte
// copies of distance 1, then literals for the rest.
Bytes ZlibZeros(std::uint32_t size) {
    BitWriter bits;
    bits.Bits(1, 1);  // last block
    bits.Bits(1, 2);  // fixed codes
    const auto literalZero = [&] { bits.Code(0x30, 8); };
    literalZero();
    for (std::uint32_t i = 0; i < (size - 1) / 258; ++i) {
        bits.Code(0xC5, 8);  // length 258
        bits.Code(0, 5);     // distance 1
    }
    for (std::uint32_t i = 0; i < (size - 1) % 258; ++i) literalZero();
    bits.Code(0, 7);  // end of block
    Bytes out = {0x78, 0x01};
    const Bytes deflate = bits.Take();
    out.insert(out.end(), deflate.begin(), deflate.end());
    PutU32BigEndian(out, (size % 65521) << 16 | 1);  // Adler-32 of zeros
    return out;
}

void Chunk(Bytes& png, std::string_view type, const Bytes& data) {
    PutU32BigEndian(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutU32BigEndian(png, Crc32(body));
}

// A black one-bit greyscale PNG of the given size, its stream holding the first
// `rowsInData` rows (all of them unless given).
Bytes OneBitPng(std::uint32_t width, std::uint32_t height, std::uint32_t rowsInData = 0) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutU32BigEndian(header, width);
    PutU32BigEndian(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // depth 1, grey, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", ZlibZeros((rowsInData ? rowsInData : height) * (1 + (width + 7) / 8)));
    Chunk(png, "IEND", {});
    return png;
}

TEST(PictureBounds, ATightlyPackedPngLoads) {
    const Bytes png = OneBitPng(2048, 2048);
    ASSERT_GT(2048u * 2048u / png.size(), 1100u) << "more pixels per byte than a TGA or BMP could hold";
    const auto picture = kit::DecodePicture(png);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 2048);
    EXPECT_EQ(picture->height, 2048);
    EXPECT_EQ(picture->argb.front(), 0xFF000000u);
    EXPECT_EQ(picture->argb.back(), 0xFF000000u);
}

TEST(PictureBounds, SmallFilesClaimingHugePicturesAreRefused) {
    // 18-byte TGA headers, grey: 8192 x 8192 with nothing behind them, raw and run-length.
    const auto tga = [](std::uint8_t type, std::size_t dataBytes) {
        Bytes bytes = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 8, 0};
        bytes.resize(bytes.size() + dataBytes, 0);
        return bytes;
    };
    Bytes bmp = {'B', 'M'};
    bmp.resize(54, 0);
    bmp[10] = 54;                  // pixels start after the headers
    bmp[14] = 40;                  // information header size
    bmp[19] = 0x20, bmp[23] = 0x20;  // 8192 x 8192
    bmp[26] = 1, bmp[28] = 1;      // one plane, one bit per pixel
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a raw TGA", tga(3, 0)},
        {"a run-length TGA short of 128 pixels per run packet", tga(11, 8192u * 8192u / 64u - 100u)},
        {"a one-bit BMP without its pixels", bmp},
        {"a PNG whose stream is too short to hold its pixels", OneBitPng(8192, 8192, 8)},
    };
    for (const auto& c : cases) EXPECT_FALSE(kit::DecodePicture(c.bytes).has_value()) << c.what;
}

}  // namespace

TEST(PictureBounds, PngChunksMustLieInsideTheFile) {
    // The decoder would take memory for a chunk's claimed length before finding it missing.
    const Bytes png = OneBitPng(16, 16);
    ASSERT_TRUE(kit::DecodePicture(png).has_value());
    Bytes claims = png;
    claims[33] = 0x7F;  // the length of the chunk after the header: 2 GiB
    Bytes cut(png.begin(), png.end() - 12);  // no end chunk
    EXPECT_FALSE(kit::DecodePicture(claims).has_value());
    EXPECT_FALSE(kit::DecodePicture(cut).has_value());
}
