/*
 * Builds a small source tree in a temporary folder and drives the pack tool's archive and LZSS
 * commands end to end. One test creates an LZSS archive, checks the listing's columns and which
 * kinds of file stay raw, extracts entries under other spellings of their names, and finally
 * registers the archive and loads every file through the game's loader. Others round-trip single
 * files through lzss and unlzss, check runs of 1 to 80 equal bytes, and check that bad arguments
 * or damaged files fail with a message and write no output.
 */
#include "formats/Lzss.h"
#include "formats/PackArchive.h"
#include "formats/PackSlots.h"
#include "tools/pack/LzssEncoder.h"

#include "DataTestSupport.h"
#include "PackCliSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class PackCli : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        std::string script;
        // Fifty short, repetitive lines with CRLF endings compress well, which the size check in
        // LzssAndUnlzss relies on.
        for (int i = 0; i < 50; ++i) script += "sprite.Draw(" + std::to_string(i % 7) + ");\r\n";
        // Tests refer to entries by index, files_[0] for the script and files_[3] for the font, so
        // this order must be kept; the empty file checks zero-length entries.
        files_ = {
            {"src/Opening.as", Bytes(script)},
            {"src/sound/SNS001.ogg", Bytes(std::string(300, 'o'))},
            {"src/texture/nelet.lag", Bytes(std::string(300, 'l'))},
            {"src/font/font.lfd", Bytes("glyphs glyphs glyphs glyphs glyphs glyphs glyphs")},
            {"src/empty.txt", {}},
        };
        for (const auto& [path, bytes] : files_) WriteFile(path, bytes);
    }

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files_;
};

TEST_F(PackCli, CreateListExtractRoundTrip) {
    const ToolRun create = Pack("create --lzss out.bin src");
    ASSERT_EQ(create.status, 0) << create.output;

    const ToolRun list = Pack("list out.bin");
    ASSERT_EQ(list.status, 0) << list.output;
    // One line per entry: key, offset, size, LZSS unpacked size or '-', recorded name.
    char key[16];
    // The key is printed as eight upper-case hex digits followed by two spaces, and it is worked
    // out from the upper-case, slash-separated name.
    std::snprintf(key, sizeof key, "%08X", PackKey("FONT/FONT.LFD"));
    EXPECT_NE(list.output.find(std::string(key) + "  "), std::string::npos) << list.output;
    for (const char* expected : {"font\\font.lfd", "Opening.as", "sound\\SNS001.ogg",
                                 "texture\\nelet.lag", "empty.txt"}) {
        EXPECT_NE(list.output.find(expected), std::string::npos) << expected << "\n" << list.output;
    }
    // Returns the part of the line that comes before the name, from the line's start; for the
    // first line rfind gives npos, and npos + 1 wraps to 0.
    auto line = [&](const std::string& name) {
        const std::size_t at = list.output.find(name);
        const std::size_t begin = list.output.rfind('\n', at) + 1;
        return list.output.substr(begin, at - begin);
    };
    // A '-' between double spaces marks an entry stored without LZSS, so the script's line must
    // lack it and the sound and LAG lines must have it.
    EXPECT_EQ(line("Opening.as").find("  -  "), std::string::npos) << "scripts are stored packed";
    EXPECT_NE(line("sound\\SNS001.ogg").find("  -  "), std::string::npos) << "sounds stay raw";
    EXPECT_NE(line("texture\\nelet.lag").find("  -  "), std::string::npos) << "LAG sheets stay raw";

    // Extract by any equivalent spelling; the output is what the game loads.
    const ToolRun extract = Pack("extract out.bin OPENING.AS opening.out");
    ASSERT_EQ(extract.status, 0) << extract.output;
    EXPECT_EQ(ReadAll("opening.out"), files_[0].second);
    // With no output path, the file is written under the last component of the name as it was
    // typed, here FONT.LFD rather than font.lfd.
    ASSERT_EQ(Pack("extract out.bin font/FONT.LFD").status, 0);
    EXPECT_EQ(ReadAll("FONT.LFD"), files_[3].second) << "defaults to the name's last component";

    // The game finds every file in the archive.
    ASSERT_TRUE(RegisterPack(0, "nowhere", "out.bin"));
    for (const auto& [path, bytes] : files_) {
        // Names relative to src use the host's path separator, for example sound/SNS001.ogg on
        // POSIX, so the loader must accept it as well as the backslash form stored in the archive.
        const std::string name = std::filesystem::path(path).lexically_relative("src").string();
        std::vector<std::uint8_t> loaded;
        ASSERT_TRUE(LoadFile(name, &loaded)) << name;
        EXPECT_EQ(loaded, bytes) << name;
    }
}

TEST_F(PackCli, LzssAndUnlzss) {
    ASSERT_EQ(Pack("lzss src/Opening.as op.lz").status, 0);
    const std::vector<std::uint8_t> packed = ReadAll("op.lz");
    // The packed stream records the original length, which must equal the script's byte count.
    EXPECT_EQ(LzssUnpackedSize(packed), static_cast<std::int64_t>(files_[0].second.size()));
    EXPECT_LT(packed.size(), files_[0].second.size());
    ASSERT_EQ(Pack("unlzss op.lz op.txt").status, 0);
    EXPECT_EQ(ReadAll("op.txt"), files_[0].second);
    ASSERT_EQ(Pack("create plain.bin src").status, 0);
    const ToolRun list = Pack("list plain.bin");
    // The name must sit exactly three characters after a '-' column; if "-  Opening.as" is
    // missing, npos + 3 wraps to 2 and the two positions cannot match.
    EXPECT_EQ(list.output.find("Opening.as"), list.output.find("-  Opening.as") + 3) << "stored raw without --lzss";
}

TEST_F(PackCli, RunsOfEqualBytesRoundTrip) {
    // Such runs pack as tightly as the stream allows; each must extract as it went in.
    for (int size = 1; size <= 80; ++size) WriteFile("runs/run" + std::to_string(size) + ".txt", std::string(size, 'a'));
    ASSERT_EQ(Pack("create --lzss runs.bin runs").status, 0);
    ASSERT_EQ(Pack("lzss runs/run1.txt one.lz").status, 0) << "a single byte is packed when asked";
    const ToolRun one = Pack("unlzss one.lz one.txt");
    ASSERT_EQ(one.status, 0) << one.output;
    EXPECT_EQ(ReadAll("one.txt"), Bytes("a"));
    for (int size = 1; size <= 80; ++size) {
        const std::string name = "run" + std::to_string(size) + ".txt";
        // Entries are named relative to the runs folder, so the bare file name finds each one;
        // out.txt is overwritten on every pass.
        const ToolRun run = Pack("extract runs.bin " + name + " out.txt");
        ASSERT_EQ(run.status, 0) << name << "\n" << run.output;
        EXPECT_EQ(ReadAll("out.txt"), Bytes(std::string(size, 'a'))) << name;
    }
}

TEST_F(PackCli, BadInputIsRefusedWithAMessage) {
    WriteFile("junk.bin", "not an archive at all");
    // Dropping the last four bytes of a valid stream leaves its header intact, so unlzss should
    // report damage rather than an unknown format.
    std::vector<std::uint8_t> cut = LzssPack(Bytes(std::string(200, 'z') + "tail of the text"));
    cut.resize(cut.size() - 4);
    WriteFile("cut.lz", cut);
    ASSERT_EQ(Pack("create good.bin src").status, 0);
    std::vector<std::uint8_t> truncated = ReadAll("good.bin");
    // The first 100 bytes of an archive made from src, which must be refused as a whole.
    truncated.resize(100);
    WriteFile("truncated.bin", truncated);

    struct Case {
        const char* args;
        const char* message;
    };
    // An empty argument string runs the tool with no command; an unknown option such as --fast
    // must give usage rather than be ignored.
    const Case cases[] = {
        {"", "usage"},
        {"frobnicate", "unknown command"},
        {"create out.bin", "usage"},
        {"create --fast out.bin src", "usage"},
        {"create out.bin missing-dir", "not a directory"},
        {"list missing.bin", "cannot read"},
        {"list junk.bin", "not a PACK archive"},
        {"list truncated.bin", "not a PACK archive"},
        {"extract good.bin no-such-entry.txt", "has no entry"},
        {"extract junk.bin Opening.as", "not a PACK archive"},
        {"unlzss junk.bin x.out", "not an LZSS container"},
        {"unlzss cut.lz x.out", "damaged"},
        {"lzss missing.txt x.out", "cannot read"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Pack(c.args);
        EXPECT_NE(run.status, 0) << c.args;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
    // No failing unlzss or lzss run may leave an output file.
    EXPECT_FALSE(std::filesystem::exists("x.out"));
}

}  // namespace
