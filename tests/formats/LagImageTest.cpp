/*
 * Tests loading images out of LAG archives: entries are built with BuildLag, written to a
 * temporary folder, then read back through LagImage by archive and entry name. ReadEntry returns
 * an entry's raw pixels and header fields. LoadAsDds turns an entry into a 32-bit DDS image whose
 * pixels follow the header as blue, green, red, alpha bytes, which GetDdsData, GetSize, GetBuffer
 * and FreeDds then read or drop. ConvertPixels, the per-pixel rescaling between the four layouts,
 * is also checked on its own, alongside refusal of malformed archives and lookup through a
 * registered pack.
 */
#include "formats/LagImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "DataTestSupport.h"
#include "tools/image/LagWriter.h"
#include "tools/pack/ByteWriter.h"

namespace {

using LagArchive = InTempFolder;

// Bundles one archive entry; the tests below pair formats 4 to 7 with layouts 0 to 3 as their
// packed forms.
LagEntry Entry(const std::string& name, std::int32_t w, std::int32_t h, std::int32_t format,
               std::vector<std::uint8_t> pixels) {
    return LagEntry{name, w, h, format, std::move(pixels)};
}

// ASSERT_TRUE in a void helper ends only this helper, so a failed build marks the test failed and
// skips writing the file.
void WriteLag(const std::string& path, const std::vector<LagEntry>& entries) {
    std::string error;
    const auto lag = BuildLag(entries, &error);
    ASSERT_TRUE(lag.has_value()) << error;
    WriteFile(path, *lag);
}

// Encodes each float as its bit pattern through memcpy, written four bytes at a time with U32,
// which is how float pixels are fed to ConvertPixels and the archive.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
    ByteWriter w;
    for (float f : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        w.U32(bits);
    }
    return std::move(w.Bytes());
}

// The pixels of a loaded image, as blue, green, red, alpha bytes of the DDS image.
std::vector<std::uint8_t> DdsPixels(const LagImage& image) {
    // The kDdsHeaderSize header bytes are skipped so that only pixel bytes are compared.
    const auto dds = image.GetDdsData();
    return std::vector<std::uint8_t>(dds.begin() + kDdsHeaderSize, dds.end());
}

TEST_F(LagArchive, FindsEntriesByNameInAnyCaseAndTakesTheFirst) {
    // Two entries differ only in case; the first one stored, with pixels 1, 2, 3, 4, must win for
    // every spelling.
    WriteLag("sheets.lag", {Entry("Other", 1, 1, 1, {9, 9, 9, 9}), Entry("Nelet", 1, 1, 1, {1, 2, 3, 4}),
                            Entry("nelet", 1, 1, 1, {5, 6, 7, 8})});
    for (const char* name : {"nelet", "NELET", "Nelet"}) {
        std::int32_t w = 0, h = 0, f = -1;
        std::vector<std::uint8_t> px(4);
        // The return value is the entry's pixel byte count, 4 for one pixel of layout 1.
        EXPECT_EQ(LagImage::ReadEntry("sheets.lag", name, &w, &h, px, &f), 4u) << name;
        EXPECT_EQ(px, (std::vector<std::uint8_t>{1, 2, 3, 4})) << name;
        EXPECT_EQ(w, 1);
        EXPECT_EQ(f, 1);
    }
    // A name no entry has reports nothing: no size of the entries walked past.
    std::int32_t w = 0, h = 0, f = -1;
    // A missing name with an empty pixel buffer returns 0 and resets all three outputs to zero, so
    // f moves from -1 to 0.
    EXPECT_EQ(LagImage::ReadEntry("sheets.lag", "missing", &w, &h, {}, &f), 0u);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(f, 0);
    LagImage image;
    // The test expects a differently cased archive name as well as entry name to load; nullptr
    // means success.
    EXPECT_EQ(image.LoadAsDds("SHEETS.LAG", "NeLeT"), nullptr);
    EXPECT_EQ(DdsPixels(image), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // Failure is reported by returning kLagLoadError, both for an unknown entry and for an archive
    // file that does not exist.
    EXPECT_STREQ(image.LoadAsDds("sheets.lag", "missing"), kLagLoadError);
    EXPECT_STREQ(image.LoadAsDds("absent.lag", "nelet"), kLagLoadError);
}

TEST_F(LagArchive, ConvertsEachLayoutToBlueGreenRedAlphaBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each case holds one pixel in its stored form and the blue, green, red, alpha bytes it must
    // become. Read little-endian, 0x3C5F gives alpha 0xF, then 5, C and 3, each times 17: red 85,
    // green 204, blue 51. 0x8000 times 255 over 65535 truncates to 127, and 0.999 times 255
    // truncates to 254. Under format 7, 2.0 gives 510 and -0.5 gives -127, which wrap to 254 and
    // 129. NaN, infinities and 1e30 all give 0.
    struct Case {
        const char* what;
        std::int32_t format;
        std::vector<std::uint8_t> pixel;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"nibbles, alpha lowest", 0, {0x5F, 0x3C}, {51, 204, 85, 255}},
        {"packed nibbles", 4, {0x5F, 0x3C}, {51, 204, 85, 255}},
        {"bytes copied", 1, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"16-bit truncated", 2, {0xFF, 0xFF, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00}, {255, 127, 1, 0}},
        {"floats truncated", 3, Floats({1.0f, 0.999f, 0.5f, 0.0f}), {255, 254, 127, 0}},
        {"floats not numbers", 3, Floats({nan, inf, -inf, 1e30f}), {0, 0, 0, 0}},
        {"floats out of range wrap", 7, Floats({2.0f, -0.5f, 1.0f, 1.0f}), {254, 129, 255, 255}},
    };
    for (const Case& c : cases) {
        // Filling with 0xEE exposes any byte the conversion leaves unwritten.
        std::vector<std::uint8_t> out(4, 0xEE);
        // ConvertPixels takes only the layout, so the packed bit is masked off: format 4 becomes 0
        // and format 7 becomes 3.
        const std::int32_t layout = c.format & 3;
        // Arguments are width, height, source layout, source bytes, target layout and destination;
        // target 1 is the blue, green, red, alpha byte order of the DDS pixels.
        LagImage::ConvertPixels(1, 1, layout, c.pixel, 1, out);
        EXPECT_EQ(out, c.expected) << c.what;
        // The same pixel through an archive entry, raw or packed.
        WriteLag("one.lag", {Entry("px", 1, 1, c.format, c.pixel)});
        LagImage image;
        ASSERT_EQ(image.LoadAsDds("one.lag", "px"), nullptr) << c.what;
        EXPECT_EQ(DdsPixels(image), c.expected) << c.what;
    }
}

TEST(LagConvert, RescalesBetweenEveryDepth) {
    // Each case converts one pixel between two layouts. Nibbles keep alpha in the lowest four bits
    // and blue in the highest, so 0xF710 is alpha 0, red 1, green 7, blue 15. Widening scales by
    // 257 from bytes and by 4369 from nibbles, so a nibble of 1 becomes 0x1111. Narrowing
    // truncates: 0.5 becomes 7 in nibbles and 0x7FFF in 16 bits, and 0.0667 times 15 becomes 1.
    struct Case {
        std::int32_t from, to;
        std::vector<std::uint8_t> in, out;
    } cases[] = {
        {1, 0, {255, 128, 17, 0}, {0x10, 0xF7}},             // v * 15 / 255: 15, 7, 1, 0 (alpha lowest)
        {1, 2, {255, 1, 0, 128}, {0xFF, 0xFF, 0x01, 0x01, 0, 0, 0x80, 0x80}},
        {0, 2, {0x01, 0x00}, {0, 0, 0, 0, 0, 0, 0x11, 0x11}},  // n * 4369
        {2, 0, {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}, {0x0F, 0xF0}},
        {1, 3, {255, 0, 0, 0}, Floats({1.0f, 0.0f, 0.0f, 0.0f})},
        {0, 3, {0x00, 0xF0}, Floats({1.0f, 0.0f, 0.0f, 0.0f})},
        {3, 0, Floats({1.0f, 0.5f, 0.0f, 0.0667f}), {0x01, 0xF7}},
        {3, 2, Floats({1.0f, 0.5f, 0.0f, 0.0f}), {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(c.out.size(), 0xEE);
        LagImage::ConvertPixels(1, 1, c.from, c.in, c.to, out);
        EXPECT_EQ(out, c.out) << c.from << " to " << c.to;
    }
    // A format above 7, or a buffer too short, writes nothing.
    std::vector<std::uint8_t> out(4, 0xEE);
    // Source format 8 is refused.
    LagImage::ConvertPixels(1, 1, 8, std::vector<std::uint8_t>(16, 1), 1, out);
    // Target format 9 is refused.
    LagImage::ConvertPixels(1, 1, 1, std::vector<std::uint8_t>(16, 1), 9, out);
    // A 2 by 1 image needs 8 bytes of layout 1, so 4 bytes is too short.
    LagImage::ConvertPixels(2, 1, 1, std::vector<std::uint8_t>(4, 1), 1, out);
    EXPECT_EQ(out, std::vector<std::uint8_t>(4, 0xEE));
}

TEST_F(LagArchive, WritesEveryDdsHeaderByte) {
    // A 3 by 2 image of layout 1 holds 24 bytes, so the DDS is the 128-byte header plus 24.
    WriteLag("pic.lag", {Entry("pic", 3, 2, 1, std::vector<std::uint8_t>(24, 7))});
    LagImage image;
    ASSERT_EQ(image.LoadAsDds("pic.lag", "pic"), nullptr);
    ASSERT_EQ(image.GetDdsSize(), 128u + 24u);
    std::vector<std::uint8_t> expected(128, 0);
    // Stores v low byte first at offset at of the expected header.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) expected[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v >> (8 * b));
    };
    // Every byte not set below must be zero. The fields follow the DDS layout: magic, header size
    // 124, flags, then height 2 at 12 before width 3 at 16. The 32-byte pixel format block sits at
    // 76, with 32 bits per pixel at 88 and red, green, blue and alpha masks at 92 to 104 that
    // match the pixel byte order.
    put(0, 0x20534444);
    put(4, 124);
    put(8, 0x1007);
    put(12, 2);
    put(16, 3);
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    const auto dds = image.GetDdsData();
    EXPECT_EQ(std::vector<std::uint8_t>(dds.begin(), dds.begin() + 128), expected);
    std::int32_t w = 0, h = 0, pitch = 0;
    image.GetSize(&w, &h);
    // A null buffer pointer is accepted when only the pitch is wanted; the pitch is width times 4,
    // here 12.
    image.GetBuffer(nullptr, &pitch);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pitch, 12);
    // FreeDds drops the image, after which the size reads 0.
    image.FreeDds();
    EXPECT_EQ(image.GetDdsSize(), 0u);

    // Sizes above 65535 are written modulo 65536.
    WriteLag("wide.lag", {Entry("wide", 65537, 1, 5, std::vector<std::uint8_t>(65537 * 4, 0))});
    ASSERT_EQ(image.LoadAsDds("wide.lag", "wide"), nullptr);
    EXPECT_EQ(image.GetDdsData()[16], 1);
    EXPECT_EQ(image.GetDdsData()[17], 0);
    EXPECT_EQ(image.GetDdsData()[18], 0);
}

TEST_F(LagArchive, PackedAndRawEntriesGiveTheSameImage) {
    // A 16 by 8 image whose bytes change along the buffer, stored once raw as format 1 and once
    // packed as format 5.
    std::vector<std::uint8_t> pixels(16 * 8 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 / 5);
    WriteLag("two.lag", {Entry("raw", 16, 8, 1, pixels), Entry("packed", 16, 8, 5, pixels)});
    LagImage raw, packed;
    ASSERT_EQ(raw.LoadAsDds("two.lag", "raw"), nullptr);
    ASSERT_EQ(packed.LoadAsDds("two.lag", "packed"), nullptr);
    // Whole DDS buffers are compared, header included, so packing must change neither pixels nor
    // sizes.
    EXPECT_TRUE(std::ranges::equal(raw.GetDdsData(), packed.GetDdsData()));
}

TEST_F(LagArchive, PackedEntriesOfEveryShortLengthLoad) {
    // Runs of equal bytes pack as tightly as the stream allows, so each is checked against
    // the size bound that guards the allocation.
    for (std::int32_t width = 1; width <= 80; ++width) {
        SCOPED_TRACE(width);
        // Layout 0 takes two bytes per pixel; the same bytes go into a packed entry (format 4) and
        // a raw one (format 0).
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * 2, 0x77);
        WriteLag("run.lag", {Entry("run", width, 1, 4, pixels), Entry("raw", width, 1, 0, pixels)});
        LagImage packed, raw;
        ASSERT_EQ(packed.LoadAsDds("run.lag", "run"), nullptr);
        ASSERT_EQ(raw.LoadAsDds("run.lag", "raw"), nullptr);
        EXPECT_TRUE(std::ranges::equal(raw.GetDdsData(), packed.GetDdsData()));
    }
}

// Archives whose bytes do not hold what their headers claim are refused, never overrun.
TEST_F(LagArchive, RefusesMalformedArchives) {
    // Writes one entry header: a 16-byte name field, then width, height, format and stored byte
    // count as 32-bit integers.
    const auto header = [](ByteWriter& w, std::string_view name, std::int32_t width, std::int32_t height,
                           std::int32_t format, std::int32_t stored) {
        w.Field(name, 16);
        w.I32(width);
        w.I32(height);
        w.I32(format);
        w.I32(stored);
    };
    // Each body must make LoadAsDds fail. The cases cover stored sizes that are negative or run
    // past the file, raw or packed data shorter than the image needs, a width times height that
    // overflows, format 8, a zero or negative size, and a name that fills its whole 16-byte field.
    struct Case {
        const char* what;
        std::function<void(ByteWriter&)> body;  // after the 8-byte file header
    } cases[] = {
        {"only the file header", [](ByteWriter&) {}},
        {"a negative stored size before the entry",
         [&](ByteWriter& w) { header(w, "junk", 1, 1, 1, -40); header(w, "pic", 1, 1, 1, 4); w.Zeros(4); }},
        {"a stored size past the end", [&](ByteWriter& w) { header(w, "junk", 1, 1, 1, 1 << 30); }},
        {"a raw entry missing bytes", [&](ByteWriter& w) { header(w, "pic", 2, 2, 1, 16); w.Zeros(15); }},
        {"a packed stream that ends early", [&](ByteWriter& w) { header(w, "pic", 4, 4, 5, 2); w.U8(0xFF); w.U8(1); }},
        {"a packed size past the end", [&](ByteWriter& w) { header(w, "pic", 1, 1, 5, 100); w.Zeros(10); }},
        {"a size that overflows", [&](ByteWriter& w) { header(w, "pic", 0x7FFFFFFF, 0x7FFFFFFF, 3, 0); }},
        {"a format above 7", [&](ByteWriter& w) { header(w, "pic", 1, 1, 8, 4); w.Zeros(4); }},
        {"an empty image", [&](ByteWriter& w) { header(w, "pic", 0, 5, 1, 0); }},
        {"a negative width", [&](ByteWriter& w) { header(w, "pic", -1, -4, 1, 16); w.Zeros(16); }},
        {"a name without terminator",
         [&](ByteWriter& w) { header(w, "picpicpicpicpicp", 1, 1, 1, 4); w.Zeros(4); }},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        // Every case starts with the 8-byte file header: the magic followed by zeros.
        w.Append(std::string_view("LAG\0\0\0\0\0", 8));
        c.body(w);
        WriteFile("bad.lag", w.Bytes());
        LagImage image;
        // The unterminated case looks up its full 16-character name, so the load must fail on the
        // missing terminator rather than on a name mismatch.
        const char* name = std::string_view(c.what).find("terminator") != std::string_view::npos ? "picpicpicpicpicp" : "pic";
        EXPECT_STREQ(image.LoadAsDds("bad.lag", name), kLagLoadError) << c.what;
        // A refused load must leave no DDS image behind.
        EXPECT_EQ(image.GetDdsSize(), 0u) << c.what;
    }
    // A changed magic letter is refused.
    WriteFile("magic.lag", "LAX\0\0\0\0\0");
    LagImage image;
    EXPECT_STREQ(image.LoadAsDds("magic.lag", "pic"), kLagLoadError);
    // The magic ignores letter case; width comes before height in the entry header.
    std::vector<std::uint8_t> bytes = {'l', 'a', 'g', 0, 0, 0, 0, 0};
    ByteWriter w;
    // Width 2, height 1, layout 1, 8 stored bytes: two pixels.
    header(w, "pic", 2, 1, 1, 8);
    // The expected pixels 1 to 8 require these two words to be laid down low byte first.
    w.U32(0x04030201);
    w.U32(0x08070605);
    bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
    WriteFile("case.lag", bytes);
    // The same object that failed on magic.lag loads successfully afterwards.
    EXPECT_EQ(image.LoadAsDds("case.lag", "pic"), nullptr);
    std::int32_t width = 0, height = 0;
    image.GetSize(&width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(DdsPixels(image), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Archives inside a pack are read through the data lookup.
TEST_F(LagArchive, ReadsArchivesInsidePacks) {
    std::string error;
    const auto lag = BuildLag(std::vector<LagEntry>{Entry("nelet", 1, 1, 1, {1, 2, 3, 4})}, &error);
    ASSERT_TRUE(lag.has_value());
    // The archive exists only inside texture.bin, so LoadAsDds must reach it through the
    // registered pack rather than as a loose file.
    WritePack("texture.bin", {{"nelet.lag", *lag}});
    RegisterPack(6, "data\\texture", "texture.bin");
    LagImage image;
    ASSERT_EQ(image.LoadAsDds("nelet.lag", "nelet"), nullptr);
    EXPECT_EQ(DdsPixels(image), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
