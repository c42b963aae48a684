/*
 * Runs the pack tool's image commands against files made in a temporary folder and checks their
 * exit status and text output. The fixture writes a LAG archive holding one gradient picture under
 * two names, one stored plain and one LZSS-packed, plus an LFD font file. The tests list the
 * archive, convert each entry to PNG and compare the decoded pixels, describe the font, and feed
 * damaged or missing files to check that every failure exits non-zero with a readable message.
 */
#include "kit/render/Picture.h"
#include "tools/image/LagWriter.h"

#include "DataTestSupport.h"
#include "LfdFixture.h"
#include "PackCliSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each channel is a different linear ramp, so any swapped channel or misplaced pixel changes the
// result; for the 5 x 3 picture used here the largest values (alpha 0x40 + 4 * 30 = 184, red 4 *
// 50 = 200, green 2 * 60 = 120) stay below 256, so no channel spills into its neighbour.
kit::Picture Gradient(int w, int h) {
    kit::Picture p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.argb.push_back(static_cast<std::uint32_t>(0x40 + x * 30) << 24 | static_cast<std::uint32_t>(x * 50) << 16 |
                             static_cast<std::uint32_t>(y * 60) << 8 | 0x21u);
    return p;
}

class ImageCli : public InTempFolder {
protected:
    // picture_ is built by its member initializer when the fixture is constructed, so it is ready
    // before SetUp encodes it.
    void SetUp() override {
        InTempFolder::SetUp();
        std::string error;
        // Format 1 is stored as it is, format 5 the same pixels packed with LZSS.
        const auto lag = BuildLag(std::vector<LagEntry>{LagEntryFromPicture("nelet", picture_, 1),
                                                        LagEntryFromPicture("sorvin", picture_, 5)},
                                  &error);
        ASSERT_TRUE(lag.has_value()) << error;
        WriteFile("sheet.lag", *lag);

        const auto lfd = EncodeLfd(SmallLfd(), &error);
        ASSERT_TRUE(lfd.has_value()) << error;
        WriteFile("font.lfd", *lfd);
    }

    // Both archive entries and every pixel comparison below use this one picture.
    const kit::Picture picture_ = Gradient(5, 3);
};

TEST_F(ImageCli, LagListNamesEachEntry) {
    const ToolRun list = Pack("lag-list sheet.lag");
    ASSERT_EQ(list.status, 0) << list.output;
    // Exactly one line per entry is expected, so a header or trailing summary line would fail this
    // count.
    const std::size_t lines = static_cast<std::size_t>(std::count(list.output.begin(), list.output.end(), '\n'));
    EXPECT_EQ(lines, 2u) << list.output;
    // Position 0 pins the plain entry to the very first line; columns are name, width, height and
    // format, separated by tabs.
    EXPECT_EQ(list.output.find("nelet\t5\t3\t1\t"), 0u) << list.output;
    EXPECT_NE(list.output.find("\nsorvin\t5\t3\t5\t"), std::string::npos) << list.output;
}

TEST_F(ImageCli, LagPngWritesTheEntrysPixels) {
    for (const char* entry : {"nelet", "sorvin"}) {
        const ToolRun run = Pack(std::string("lag-png sheet.lag ") + entry + " out.png");
        ASSERT_EQ(run.status, 0) << entry << "\n" << run.output;
        // Only an exact match of size and every ARGB value passes, alpha included, so the
        // LZSS-packed entry must unpack to the same pixels as the plain one.
        const std::optional<kit::Picture> png = kit::DecodePicture(ReadAll("out.png"));
        ASSERT_TRUE(png.has_value()) << entry;
        EXPECT_EQ(png->width, picture_.width);
        EXPECT_EQ(png->height, picture_.height);
        EXPECT_EQ(png->argb, picture_.argb) << entry;
        // Removing the output keeps the second entry's check from reading the file the first entry
        // left behind.
        std::filesystem::remove("out.png");
    }
}

TEST_F(ImageCli, LfdInfoDescribesTheFont) {
    const ToolRun info = Pack("lfd-info font.lfd");
    ASSERT_EQ(info.status, 0) << info.output;
    // Each line is searched anywhere in the output, so order is not checked; the two sheet lines
    // have no newline, leaving room for more text after the name.
    for (const char* line : {"font size 16\n", "sheets 2 of 256 x 128\n", "glyphs 2\n", "codes mapped 2\n",
                             "codes naming a missing glyph 1\n", "sheet 0 font0", "sheet 1 font1"}) {
        EXPECT_NE(info.output.find(line), std::string::npos) << line << "\n" << info.output;
    }
}

TEST_F(ImageCli, BadFilesAreRefusedWithAMessage) {
    WriteFile("junk.bin", "not an image file at all, not even close");
    std::vector<std::uint8_t> cut = ReadAll("sheet.lag");
    // Each cut keeps a prefix of the valid archive written in SetUp, so the tool reads a good
    // start and then runs out of data at a known point.
    cut.resize(8 + 20);  // inside the first entry's header
    WriteFile("cut.lag", cut);
    std::vector<std::uint8_t> shortData = ReadAll("sheet.lag");
    shortData.resize(8 + 32 + 10);  // the first entry's pixels run past the end
    WriteFile("short.lag", shortData);
    std::vector<std::uint8_t> cutFont = ReadAll("font.lfd");
    // Half the font file is enough to test truncation without depending on its exact layout.
    cutFont.resize(cutFont.size() / 2);
    WriteFile("cut.lfd", cutFont);

    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"lag-list", "usage"},
        {"lag-list missing.lag", "cannot read"},
        {"lag-list junk.bin", "not a LAG archive"},
        {"lag-list cut.lag", "truncated entry header"},
        {"lag-list short.lag", "runs past the end"},
        {"lag-png sheet.lag nelet", "usage"},
        {"lag-png sheet.lag no-such-entry x.png", "sheet.lag: "},
        {"lag-png junk.bin nelet x.png", "junk.bin: "},
        {"lag-png short.lag nelet x.png", "short.lag: "},
        {"lfd-info", "usage"},
        {"lfd-info missing.lfd", "cannot read"},
        {"lfd-info junk.bin", "not a well-formed LFD font"},
        {"lfd-info cut.lfd", "not a well-formed LFD font"},
    };
    // Every case must both fail and print its message; for lag-png only the file-name prefix is
    // checked, so the wording after it may change.
    for (const Case& c : cases) {
        const ToolRun run = Pack(c.args);
        EXPECT_NE(run.status, 0) << c.args;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
    // No failing lag-png run may leave an output image behind.
    EXPECT_FALSE(std::filesystem::exists("x.png"));
}

}  // namespace
