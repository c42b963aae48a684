/*
 * Tests CTexture loading from LAG entries, TGA files and memory, with every file read through a
 * pack registered over the "data" folder. Loaded textures are shared: a second load with the same
 * key gives the same pointer with a higher reference count. Each load is paired with one Release,
 * and once the count reaches zero a later load makes a fresh texture. Loads that fail give null.
 */
#include <gtest/gtest.h>

#include "kit/render/Picture.h"
#include "kit/render/Texture.h"
#include "tests/formats/DataTestSupport.h"
#include "tests/support/FileOpens.h"
#include "tools/image/LagWriter.h"
#include "tools/image/TgaWriter.h"

namespace {

using TextureFiles = InTempFolder;

// Builds a row-major ARGB picture in which every channel varies, including alpha, so any loss or
// swap shows. For example, at x = 1, y = 2 the pixel is alpha 40, red 50, green 120 and blue 0x21,
// which is 0x28327821. Red and green are not masked, so they stay within a byte only for the small
// sizes used here.
kit::Picture Gradient(int w, int h) {
    kit::Picture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.argb.push_back(static_cast<std::uint32_t>((x * 40) & 0xFF) << 24 | static_cast<std::uint32_t>(x * 50) << 16 |
                             static_cast<std::uint32_t>(y * 60) << 8 | 0x21u);
    return p;
}

TEST_F(TextureFiles, LagEntriesAreSharedByResolvedPathAndEntry) {
    const kit::Picture picture = Gradient(5, 3);
    std::string error;
    const auto lag = BuildLag(std::vector<LagEntry>{LagEntryFromPicture("nelet", picture, 1),
                                                    LagEntryFromPicture("other", picture, 4)},
                              &error);
    ASSERT_TRUE(lag.has_value()) << error;
    WriteFile("data/nelet.lag", *lag);
    // Loads below name files relative to "data" through pack slot 0.
    RegisterPack(0, "data", "data.bin");

    CTexture* a = CTexture::CreateFromLAG("nelet.lag", "nelet", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width(), 5);
    EXPECT_EQ(a->Height(), 3);
    EXPECT_TRUE(std::equal(picture.argb.begin(), picture.argb.end(), a->Pixels()));
    // The upper-case path resolves to a different key, so it gets a separate texture even though
    // the file is the same.
    CTexture* b = CTexture::CreateFromLAG("NELET.LAG", "nelet", 0);
    EXPECT_NE(a, b) << "the key holds the resolved path as named";
    CTexture* c = CTexture::CreateFromLAG("nelet.lag", "nelet", 0);
    EXPECT_EQ(a, c);
    // a and c are one texture loaded twice, which gives a count of 2. b is counted apart.
    EXPECT_EQ(a->RefCount(), 2);
    CTexture* other = CTexture::CreateFromLAG("nelet.lag", "other", 0);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, a);
    // Through 4-bit channels each byte v becomes (v * 15 / 255) * 17.
    std::uint32_t expected = 0;
    // Pixel 6 of a 5 × 3 picture is x = 1, y = 1, which is 0x28323C21. Through 4-bit channels the
    // bytes 40, 50, 60 and 33 become 34, 34, 51 and 17, giving 0x22223311.
    for (int shift = 0; shift < 32; shift += 8) expected |= ((picture.argb[6] >> shift & 0xFF) * 15 / 255 * 17) << shift;
    EXPECT_EQ(other->Pixels()[6], expected);

    CTexture::Release(c);
    CTexture::Release(a);
    // Both references to a were released, so its cache entry is gone, and this load starts again
    // at a count of 1.
    CTexture* fresh = CTexture::CreateFromLAG("nelet.lag", "nelet", 0);
    EXPECT_EQ(fresh->RefCount(), 1);
    for (CTexture* t : {fresh, b, other}) CTexture::Release(t);

    // A missing entry in an existing file and a missing file both give null.
    EXPECT_EQ(CTexture::CreateFromLAG("nelet.lag", "missing", 0), nullptr);
    EXPECT_EQ(CTexture::CreateFromLAG("absent.lag", "nelet", 0), nullptr);
}

// Each entry's data is read once, straight into the texture, whatever its layout.
TEST_F(TextureFiles, ALagEntryIsReadOnceForItsTexture) {
    const kit::Picture picture = Gradient(6, 4);
    std::string error;
    const auto lag = BuildLag(std::vector<LagEntry>{LagEntryFromPicture("raw", picture, 1),
                                                    LagEntryFromPicture("packed", picture, 5),
                                                    LagEntryFromPicture("nibbles", picture, 4)},
                              &error);
    ASSERT_TRUE(lag.has_value()) << error;
    WriteFile("data/sheet.lag", *lag);
    RegisterPack(0, "data", "data.bin");
    testsupport::FileOpens opens("data/sheet.lag");
    ASSERT_TRUE(opens.Watching());
    for (const char* entry : {"raw", "packed", "nibbles"}) {
        SCOPED_TRACE(entry);
        // Taking the count here drops the opens made by earlier rounds, so the next Take counts
        // only this load.
        opens.Take();
        CTexture* texture = CTexture::CreateFromLAG("sheet.lag", entry, 0);
        ASSERT_NE(texture, nullptr);
        // Exactly two opens are allowed for each layout, however its data is packed.
        EXPECT_EQ(opens.Take(), 2) << "the lookup that names the shared key opens it once, the read once";
        // The 4-bit layout loses precision, so only the two lossless layouts are compared pixel
        // for pixel.
        if (std::string(entry) != "nibbles") {
            EXPECT_TRUE(std::equal(picture.argb.begin(), picture.argb.end(), texture->Pixels()));
        }
        CTexture::Release(texture);
    }
}

TEST_F(TextureFiles, PictureFilesDecodeWithAlpha) {
    const kit::Picture picture = Gradient(4, 4);
    WriteFile("data/sheet.tga", EncodeTga(picture));
    RegisterPack(0, "data", "data.bin");
    CTexture* t = CTexture::CreateFromFile("sheet.tga", 14);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(std::equal(picture.argb.begin(), picture.argb.end(), t->Pixels()));
    // The second load returns the cached texture and raises its count, which is why it is released
    // twice.
    EXPECT_EQ(CTexture::CreateFromFile("sheet.tga", 14), t);
    CTexture::Release(t);
    CTexture::Release(t);

    // Unreadable bytes, a missing file and empty memory each give null, and nothing is cached.
    WriteFile("data/junk.tga", "not a picture");
    EXPECT_EQ(CTexture::CreateFromFile("junk.tga", 14), nullptr);
    EXPECT_EQ(CTexture::CreateFromFile("none.tga", 14), nullptr);
    EXPECT_EQ(CTexture::CreateFromMemory({}, 14), nullptr);
}

}  // namespace
