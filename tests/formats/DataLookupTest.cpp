/*
 * Exercises the PackSlots data lookup: up to 16 numbered slots, each a host folder with an
 * optional PACK archive, are searched in slot order for a name. Each test builds loose files and
 * archives in the fixture's temporary folder and registers slots. It then checks LoadFile,
 * ResolvePath and OpenStream against one another. LoadFile unpacks LZSS containers while streams
 * give the stored bytes, and a damaged or short source moves the search on to the next place
 * instead of ending it.
 */
#include "formats/PackSlots.h"
#include "tools/pack/LzssEncoder.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using DataLookup = InTempFolder;

// One RegisterPack call; an empty packFile registers the folder alone.
struct Registration {
    int slot;
    const char* folder;
    const char* packFile;
};

struct PackFile {
    const char* path;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
};

// One search scenario. As the cases show, each slot offers its loose file first, then its archive.
// The first unregistered slot tries the bare name in its place, and when all 16 slots are
// registered the bare name comes last. A loose hit resolves to the folder, a backslash and the
// name, while an archive hit resolves to the name alone.
struct SearchCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> looseFiles;  // path, content
    std::vector<PackFile> packs;
    std::vector<Registration> slots;
    const char* name;
    const char* content;   // what LoadFile gives
    const char* resolved;  // what ResolvePath gives
};

TEST_F(DataLookup, SearchOrder) {
    const SearchCase cases[] = {
        {"a loose file beats the same slot's archive",
         {{"data/nelet.lag", "loose"}},
         {{"data.bin", {{"nelet.lag", Bytes("packed")}}}},
         {{0, "data", "data.bin"}},
         "nelet.lag", "loose", "data\\nelet.lag"},
        {"an earlier slot's archive beats a later slot's loose file",
         {{"data/texture/x.lag", "later loose"}},
         {{"data.bin", {{"x.lag", Bytes("first archive")}}}},
         {{0, "data", "data.bin"}, {6, "data/texture", "texture.bin"}},
         "x.lag", "first archive", "x.lag"},
        {"an archive beats the bare name under a later unregistered slot",
         {{"x.lag", "bare"}},
         {{"texture.bin", {{"x.lag", Bytes("slot 6")}}}},
         {{0, "data", "data.bin"}, {1, "data\\map", "map.bin"}, {2, "data\\font", "font.bin"},
          {3, "data\\texture2", "texture2.bin"}, {4, "data\\sound", "sound.bin"},
          {5, "data\\script", "script.bin"}, {6, "data\\texture", "texture.bin"}},
         "x.lag", "slot 6", "x.lag"},
        {"an unregistered slot tries the bare name before later slots",
         {{"x.txt", "bare"}, {"late/x.txt", "slot 2"}},
         {},
         {{0, "data", ""}, {2, "late", ""}},
         "x.txt", "bare", "x.txt"},
        {"with all slots registered the bare name comes last",
         {{"x.txt", "bare"}},
         {{"last.bin", {{"x.txt", Bytes("slot 15")}}}},
         {{0, "s0", ""}, {1, "s1", ""}, {2, "s2", ""}, {3, "s3", ""}, {4, "s4", ""}, {5, "s5", ""},
          {6, "s6", ""}, {7, "s7", ""}, {8, "s8", ""}, {9, "s9", ""}, {10, "s10", ""}, {11, "s11", ""},
          {12, "s12", ""}, {13, "s13", ""}, {14, "s14", ""}, {15, "s15", "last.bin"}},
         "x.txt", "slot 15", "x.txt"},
        {"the bare name is found when every slot misses",
         {{"x.txt", "bare"}},
         {},
         {{0, "s0", ""}, {1, "s1", ""}, {2, "s2", ""}, {3, "s3", ""}, {4, "s4", ""}, {5, "s5", ""},
          {6, "s6", ""}, {7, "s7", ""}, {8, "s8", ""}, {9, "s9", ""}, {10, "s10", ""}, {11, "s11", ""},
          {12, "s12", ""}, {13, "s13", ""}, {14, "s14", ""}, {15, "s15", ""}},
         "x.txt", "bare", "x.txt"},
        {"names keep their folders inside a slot, in either separator",
         {{"data/font/big.tga", "tga"}},
         {},
         {{0, "data\\", ""}},
         "font\\big.tga", "tga", "data\\font\\big.tga"},
    };
    // Every case starts from empty slots and an emptied temporary folder, so no file or
    // registration from one case can answer the next.
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        InitPackSlots();
        for (const auto& entry : std::filesystem::directory_iterator(root_)) std::filesystem::remove_all(entry.path());
        for (const auto& [path, content] : c.looseFiles) WriteFile(path, content);
        for (const PackFile& pack : c.packs) WritePack(pack.path, pack.entries);
        for (const Registration& r : c.slots) RegisterPack(r.slot, r.folder, r.packFile);

        std::vector<std::uint8_t> buffer;
        ASSERT_TRUE(LoadFile(c.name, &buffer));
        EXPECT_EQ(Text(buffer), c.content);
        std::string resolved = "untouched";
        ASSERT_TRUE(ResolvePath(&resolved, c.name));
        EXPECT_EQ(resolved, c.resolved);
        UniqueStream stream(OpenStream(c.name));
        ASSERT_TRUE(stream);
        std::string streamed(StreamSize(stream.get()), '\0');
        // 1000 is larger than every content here, so a full read returns exactly StreamSize bytes.
        EXPECT_EQ(ReadStream(stream.get(), 1000, streamed.data()), streamed.size());
        EXPECT_EQ(streamed, c.content);
    }
}

// No data.bin exists, so slot 0 offers only its folder. Failed lookups leave the buffer and the
// path as they were, and slots 16 and -1 lie outside 0..15 and are refused.
TEST_F(DataLookup, MissingNamesAreNotFound) {
    RegisterPack(0, "data", "data.bin");
    std::vector<std::uint8_t> buffer = Bytes("kept");
    EXPECT_FALSE(LoadFile("none.txt", &buffer));
    EXPECT_FALSE(LoadFile("none.txt", nullptr));
    EXPECT_FALSE(LoadFile("", nullptr));
    EXPECT_EQ(Text(buffer), "kept");
    std::string path = "untouched";
    EXPECT_FALSE(ResolvePath(&path, "none.txt"));
    EXPECT_EQ(path, "untouched");
    EXPECT_EQ(OpenStream("none.txt"), nullptr);
    EXPECT_FALSE(RegisterPack(16, "data", "data.bin"));
    EXPECT_FALSE(RegisterPack(-1, "data", "data.bin"));
    EXPECT_FALSE(ReadPackEntry("x", 16, nullptr));
}

// The same LZSS container is stored loose and inside the archive. LoadFile yields the unpacked
// text for both, streams yield the packed bytes unchanged, and ReadPackEntry matches the entry
// name regardless of letter case and unpacks it too.
TEST_F(DataLookup, LzssIsUnpackedByLoadFileButNotByStreams) {
    const std::vector<std::uint8_t> text = Bytes("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa script text");
    const std::vector<std::uint8_t> packed = LzssPack(text);
    WriteFile("data/loose.as", packed);
    WritePack("data.bin", {{"packed.as", packed}});
    ASSERT_TRUE(RegisterPack(0, "data", "data.bin"));
    for (const char* name : {"loose.as", "packed.as"}) {
        std::vector<std::uint8_t> buffer;
        ASSERT_TRUE(LoadFile(name, &buffer)) << name;
        EXPECT_EQ(buffer, text);
        UniqueStream stream(OpenStream(name));
        ASSERT_TRUE(stream);
        std::vector<std::uint8_t> raw(StreamSize(stream.get()));
        EXPECT_EQ(ReadStream(stream.get(), static_cast<std::uint32_t>(raw.size()), raw.data()), raw.size());
        EXPECT_EQ(raw, packed);
    }
    std::vector<std::uint8_t> entry;
    EXPECT_TRUE(ReadPackEntry("PACKED.AS", 0, &entry));
    EXPECT_EQ(entry, text);
}

TEST_F(DataLookup, ExistenceTestReadsNothingAndDamageMovesTheSearchOn) {
    // A loose container whose stream is cut short: it exists, but cannot be loaded.
    std::vector<std::uint8_t> damaged = LzssPack(Bytes("some longer text that packs"));
    damaged.resize(damaged.size() - 3);
    WriteFile("data/a.txt", damaged);
    WritePack("data.bin", {{"a.txt", Bytes("from the archive")}});
    WriteFile("b.txt", damaged);
    ASSERT_TRUE(RegisterPack(0, "data", "data.bin"));

    EXPECT_TRUE(LoadFile("b.txt", nullptr)) << "existence only: nothing unpacked";
    std::vector<std::uint8_t> buffer;
    // b.txt exists only as a bare name with no later place to fall back to, so its failed decode
    // fails the load.
    EXPECT_FALSE(LoadFile("b.txt", &buffer));
    ASSERT_TRUE(LoadFile("a.txt", &buffer)) << "a failed decode goes on to the same slot's archive";
    EXPECT_EQ(Text(buffer), "from the archive");
}

TEST_F(DataLookup, MalformedArchivesLeaveTheFolderServing) {
    std::vector<std::uint8_t> good;
    {
        PackWriter writer;
        ASSERT_TRUE(writer.Add("in.txt", Bytes("entry data"), nullptr));
        good = *writer.Build();
    }
    // Returns a copy of the good archive with a little-endian u32 written at the given byte
    // offset.
    auto withU32 = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    // The header holds a four-byte magic and a four-byte count at offset 4, followed by 80-byte
    // directory entries. Going by the case labels, bytes 72 and 76 of the first entry hold its
    // offset and its size; 11 is one more than the 10 bytes stored.
    const Case cases[] = {
        {"empty file", {}},
        {"short header", Bytes("PACK\x01\x00")},
        {"wrong magic", withU32(0, 0x4B434151)},
        {"count larger than the file", withU32(4, 0x7FFFFFFF)},
        {"truncated directory", std::vector<std::uint8_t>(good.begin(), good.begin() + 40)},
        {"entry past the end", withU32(8 + 76, 11)},
        {"offset past the end", withU32(8 + 72, 0xFFFFFFFF)},
    };
    // data.bin does not exist yet, so registration fails. The loose file written next is still
    // found through the slot's folder, so the folder stays in use even when its archive is
    // refused.
    ASSERT_TRUE(RegisterPack(0, "data", "data.bin") == false);
    WriteFile("data/loose.txt", "loose");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("data.bin", c.file);
        EXPECT_FALSE(RegisterPack(0, "data", "data.bin"));
        EXPECT_FALSE(ReadPackEntry("in.txt", 0, nullptr));
        EXPECT_FALSE(LoadFile("in.txt", nullptr));
        std::vector<std::uint8_t> buffer;
        ASSERT_TRUE(LoadFile("loose.txt", &buffer));
        EXPECT_EQ(Text(buffer), "loose");
    }
    // Writing the good archive under the same name makes slot 0 accept it again, which shows that
    // the refusals above came from the bytes alone.
    WriteFile("data.bin", good);
    EXPECT_TRUE(RegisterPack(0, "data", "data.bin"));
    EXPECT_TRUE(ReadPackEntry("in.txt", 0, nullptr));
}

// The directory is read when the slot is registered. 120 bytes reaches past the 88-byte header and
// single directory entry but stops short of the 100 data bytes, so the entry read comes up short
// and LoadFile goes on to slot 1.
TEST_F(DataLookup, ShortEntryReadMovesTheSearchOn) {
    WritePack("first.bin", {{"x.txt", Bytes(std::string(100, 'x'))}});
    WritePack("second.bin", {{"x.txt", Bytes("second")}});
    ASSERT_TRUE(RegisterPack(0, "a", "first.bin"));
    ASSERT_TRUE(RegisterPack(1, "b", "second.bin"));
    // The archive shrinks under the open slot: its entry can no longer be read whole.
    ASSERT_EQ(truncate("first.bin", 120), 0);
    std::vector<std::uint8_t> buffer;
    EXPECT_FALSE(ReadPackEntry("x.txt", 0, &buffer));
    ASSERT_TRUE(LoadFile("x.txt", &buffer));
    EXPECT_EQ(Text(buffer), "second");
}

// Host files are matched to requested names ignoring ASCII letter case, in folders and names
// alike, and only regular files are opened.
TEST_F(DataLookup, HostPathsIgnoreLetterCaseAndOpenOnlyRegularFiles) {
    WriteFile("Data/Font/Big.TGA", "tga");
    std::filesystem::create_directories("data/dir.txt");
    // A FIFO with no writer would block a plain open for reading, so this checks that the lookup
    // turns it down without hanging the test.
    ASSERT_EQ(mkfifo("data/pipe.txt", 0600), 0);
    RegisterPack(0, "DATA", "");
    std::vector<std::uint8_t> buffer;
    ASSERT_TRUE(LoadFile("font/big.tga", &buffer));
    EXPECT_EQ(Text(buffer), "tga");
    EXPECT_TRUE(LoadFile("FONT\\BIG.TGA", nullptr));
    EXPECT_TRUE(LoadFile(std::string_view("font/big.tga\0junk", 17), nullptr)) << "a name ends at its NUL";
    UniqueStream stream(OpenStream("Font/bIg.tga"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->name, "Data/Font/Big.TGA") << "the host path that was opened";
    EXPECT_FALSE(LoadFile("dir.txt", nullptr)) << "a folder is not a file";
    EXPECT_FALSE(LoadFile("pipe.txt", &buffer)) << "a pipe is refused without blocking";
}

TEST_F(DataLookup, ShiftJisNamesMeetUtf8HostNames) {
    // "表" is 0x95 0x5C in Shift-JIS: its trail byte is no separator.
    WriteFile("data/\u8868/\u8868.txt", "omote");
    RegisterPack(0, "data", "");
    std::vector<std::uint8_t> buffer;
    ASSERT_TRUE(LoadFile("\x95\x5C\\\x95\x5C.txt", &buffer));
    EXPECT_EQ(Text(buffer), "omote");
    std::string path;
    ASSERT_TRUE(ResolvePath(&path, "\x95\x5C/\x95\x5C.TXT"));
    // The resolved path keeps the name exactly as given, with its case and separators, and adds
    // only the slot folder and a backslash.
    EXPECT_EQ(path, "data\\\x95\x5C/\x95\x5C.TXT");

    // A folder ending in that character still gets its separator before the name.
    WriteFile("data/\u8868/inner.txt", "inner");
    // The folder is given with '/' and ends in the trail byte 0x5C. The resolved path shows the
    // folder rewritten with a backslash and one more backslash added before the name. Slot 0 has
    // no inner.txt, so slot 1 answers.
    RegisterPack(1, "data/\x95\x5C", "");
    ASSERT_TRUE(ResolvePath(&path, "inner.txt"));
    EXPECT_EQ(path, "data\\\x95\x5C\\inner.txt");
    ASSERT_TRUE(LoadFile("inner.txt", &buffer));
    EXPECT_EQ(Text(buffer), "inner");
}

// ReleasePackSlots closes the archives, but the registered folders keep answering.
TEST_F(DataLookup, ReleaseKeepsFoldersAndDropsArchives) {
    WriteFile("data/loose.txt", "loose");
    WritePack("data.bin", {{"packed.txt", Bytes("packed")}});
    ASSERT_TRUE(RegisterPack(0, "data", "data.bin"));
    ReleasePackSlots();
    EXPECT_FALSE(LoadFile("packed.txt", nullptr));
    EXPECT_TRUE(LoadFile("loose.txt", nullptr));
}

}  // namespace
