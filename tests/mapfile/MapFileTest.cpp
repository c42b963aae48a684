/*
 * Tests the map file format at three levels: the in-memory codec (EncodeMap, DecodeMap,
 * DecodeTrailer), the readers that pull pieces through a ReadAt callback (ReadTrailer,
 * ReadStarCount, ReadMap), and the file functions on disk. As the layout test pins it, a file is
 * little-endian int32s: N at 0, then width and height, three layers of CellCount cells, seven
 * settings and 28 zero bytes, then at offset N the text length n and n bytes of text. The trailer
 * is the star count 32 bytes before N plus that text. A bad trailer never fails a map; it reads as
 * hasText false.
 */
#include "formats/mapfile/MapFile.h"
#include "formats/mapfile/MapFileIo.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/Fifo.h"

namespace mapfile {
namespace {

// Little-endian: the loop shifts in byte 3 first, so the byte at offset is the least significant.
// For example 0x44 0x09 0x00 0x00 gives 0x0944 = 2372. at() throws if the four bytes run past the
// vector.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes.at(offset + std::size_t(i));
    return static_cast<std::int32_t>(v);
}

// The inverse of Int32At, lowest byte first. A negative value goes through uint32, so -1 writes
// four 0xFF bytes.
void PutInt32At(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + std::size_t(i)) = std::uint8_t(std::uint32_t(value) >> (8 * i));
}

// A reader of `bytes` followed by a hole of zeros, however far the reads go, adding every byte
// asked for to `read`.
ReadAt HoleFilledReader(const std::vector<std::uint8_t>& bytes, std::uint64_t& read) {
    // Both bytes and read are captured by reference, so they must outlive the returned ReadAt;
    // every test keeps them in scope. The buffer is zeroed first and MemoryReader then fills
    // whatever part lies inside bytes. The reader always reports the full size, so reads past the
    // end look like a sparse file's zeros. read counts bytes asked for, not bytes found.
    return [&bytes, &read](std::uint64_t offset, std::span<std::uint8_t> out) -> std::size_t {
        read += out.size();
        std::fill(out.begin(), out.end(), 0);
        MemoryReader(bytes)(offset, out);
        return out.size();
    };
}

MapFile EmptyMap(std::int32_t width, std::int32_t height) {
    MapFile map;
    map.width = width;
    map.height = height;
    // CellCount is dereferenced unchecked, so callers pass only sizes it accepts; 640x480 gives
    // 192 cells.
    const std::size_t cells = *CellCount(width, height);
    map.largeLayer.assign(cells, 0);
    map.blockLayer.assign(cells, 0);
    map.objectLayer.assign(cells, 0);
    return map;
}

// A small map with distinct values everywhere, so a shifted field shows.
MapFile SampleMap() {
    // Each layer gets its own pattern (i % 7, -i, 1000 + i), so a field read from the wrong offset
    // shows. Three cells are set to kStarCode, so CountStars stores 3 as the last setting.
    MapFile map = EmptyMap(640, 480);
    for (std::size_t i = 0; i < map.largeLayer.size(); ++i) {
        map.largeLayer[i] = std::int32_t(i % 7);
        map.blockLayer[i] = -std::int32_t(i);
        map.objectLayer[i] = std::int32_t(1000 + i);
    }
    map.objectLayer[5] = map.objectLayer[77] = map.objectLayer[191] = kStarCode;
    map.settings = {12, 34, 56, 78, 3, 4, CountStars(map.objectLayer)};
    map.text = "Stage\r\n\x83\x5c comment";  // a Shift-JIS character whose trail byte is '\'
    return map;
}

// The offsets follow from 192 cells: the block layer starts at 12 + 768 = 780, the object layer at
// 1548, and its last cell at 1548 + 764 = 2312. The settings fill 2316..2343, the zero bytes
// 2344..2371, N = 2372 is the length field, and the text starts at 2376.
TEST(MapFile, LayoutOfA640By480Map) {
    MapFile map = SampleMap();
    const auto bytes = EncodeMap(map);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Int32At(*bytes, 0), 2372);
    EXPECT_EQ(Int32At(*bytes, 4), 640);
    EXPECT_EQ(Int32At(*bytes, 8), 480);
    EXPECT_EQ(Int32At(*bytes, 12), map.largeLayer[0]);
    EXPECT_EQ(Int32At(*bytes, 12 + 4 * 192), map.blockLayer[0]);
    EXPECT_EQ(Int32At(*bytes, 12 + 8 * 192 + 4 * 191), map.objectLayer[191]);
    EXPECT_EQ(Int32At(*bytes, 2316), 12);  // cursor start x
    EXPECT_EQ(Int32At(*bytes, 2320), 34);
    EXPECT_EQ(Int32At(*bytes, 2324), 56);  // par
    EXPECT_EQ(Int32At(*bytes, 2328), 78);  // time limit
    EXPECT_EQ(Int32At(*bytes, 2332), 3);
    EXPECT_EQ(Int32At(*bytes, 2336), 4);
    EXPECT_EQ(Int32At(*bytes, 2340), 3);  // star count
    for (std::size_t i = 2344; i < 2372; ++i) EXPECT_EQ((*bytes)[i], 0) << i;
    EXPECT_EQ(Int32At(*bytes, 2372), std::int32_t(map.text.size()));
    // The text has no terminator; the file ends with its last byte.
    EXPECT_EQ(bytes->size(), 2376 + map.text.size());
    EXPECT_EQ(0, std::memcmp(bytes->data() + 2376, map.text.data(), map.text.size()));
}

// With no text the file ends right after the zero length, and the decoder still finds a trailer
// with empty text.
TEST(MapFile, EmptyCommentEndsTheFileAfterTheLength) {
    MapFile map = EmptyMap(640, 480);
    const auto bytes = EncodeMap(map);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 2376u);
    EXPECT_EQ(Int32At(*bytes, 2372), 0);
    const auto trailer = DecodeTrailer(*bytes);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->text, "");
}

TEST(MapFile, CountStarsCountsOnlyCode100) {
    // Only exactly 100 counts, so 99 and 101 do not, and an empty layer counts 0.
    EXPECT_EQ(CountStars(std::vector<CellCode>{0, 100, 99, 101, 100, 100}), 3);
    EXPECT_EQ(CountStars(std::vector<CellCode>{}), 0);
}

TEST(MapFile, RoundTrip) {
    // The sizes include 0x0, which has no cells (hence the empty check below), and sizes such as
    // 45x79 that are not round numbers.
    for (auto [w, h] : {std::pair{640, 480}, {2400, 2400}, {0, 0}, {45, 79}, {4000, 40}}) {
        MapFile map = EmptyMap(w, h);
        if (!map.objectLayer.empty()) map.objectLayer.back() = kStarCode;
        map.settings = {0, 0, 1, 0, 9, 8, 1};
        map.text = "A\r\nB";
        const auto bytes = EncodeMap(map);
        ASSERT_TRUE(bytes) << w << "x" << h;
        const auto back = DecodeMap(*bytes);
        ASSERT_TRUE(back) << w << "x" << h;
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->largeLayer, map.largeLayer);
        EXPECT_EQ(back->objectLayer, map.objectLayer);
        EXPECT_EQ(back->settings, map.settings);
        // A complete file reads every setting, so settingsRead equals kSettingsCount.
        EXPECT_EQ(back->settingsRead, kSettingsCount);
        EXPECT_TRUE(back->hasText);
        EXPECT_EQ(back->text, map.text);
    }
    MapFile sample = SampleMap();
    // Dereferenced without a check because SampleMap is a consistent map.
    const auto back = DecodeMap(*EncodeMap(sample));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->largeLayer, sample.largeLayer);
    EXPECT_EQ(back->blockLayer, sample.blockLayer);
    EXPECT_EQ(back->objectLayer, sample.objectLayer);
    EXPECT_EQ(back->text, sample.text);
}

// Each map breaks one rule the encoder checks: a negative width, a layer one cell short, and a
// size whose cell count does not fit an int32.
TEST(MapFile, EncoderRefusesInconsistentMaps) {
    MapFile negative = EmptyMap(0, 0);
    negative.width = -40;
    EXPECT_FALSE(EncodeMap(negative));

    MapFile shortLayer = EmptyMap(640, 480);
    shortLayer.blockLayer.pop_back();
    EXPECT_FALSE(EncodeMap(shortLayer));

    MapFile huge;  // N would not fit an int32
    huge.width = 2000000000;
    huge.height = 2000000000;
    EXPECT_FALSE(EncodeMap(huge));
}

TEST(MapFile, BadTextOffsetOrLengthReadsAsNoTrailer) {
    const auto good = *EncodeMap(SampleMap());
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    // Each case overwrites one field of a good file: N at 0 or n at 2372. N below 32 leaves no
    // room for the star count before it, and N = size - 3 leaves fewer than 4 bytes for n.
    const Case cases[] = {
        {"N negative", 0, -4},
        {"N zero", 0, 0},
        {"N below the star count's 32 bytes", 0, 31},
        {"N past the end", 0, 0x7FFFFFF0},
        {"the length field past the end", 0, std::int32_t(good.size() - 3)},
        {"n negative", 2372, -1},
        {"n one past the end", 2372, std::int32_t(good.size() - 2376 + 1)},
        {"n huge", 2372, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        PutInt32At(bytes, c.offset, c.value);
        EXPECT_FALSE(DecodeTrailer(bytes)) << c.what;
        // The layers may still decode with a bad trailer, so the map is allowed either way, but if
        // it decodes it must report no text.
        const auto map = DecodeMap(bytes);
        if (map) {
            EXPECT_FALSE(map->hasText) << c.what;
        }
    }
    // A shorter n than the text present is a valid, shorter text.
    auto bytes = good;
    // n = 5 is shorter than the text present, so only the first five bytes, "Stage", are taken.
    PutInt32At(bytes, 2372, 5);
    ASSERT_TRUE(DecodeTrailer(bytes));
    EXPECT_EQ(DecodeTrailer(bytes)->text, "Stage");
}

// N is followed wherever it points inside the file, whatever the size says: the star count 32
// bytes before it, the length and the text after it. The map decoder takes the same text.
TEST(MapFile, TheTrailerFollowsNWhereverItPointsInsideTheFile) {
    const auto good = *EncodeMap(SampleMap());
    // A second trailer after the text: star count 9, 28 zero bytes, n = 3, "Far".
    auto far = good;
    // The new N lies 32 bytes past the old end, so its star count sits exactly where the old file
    // ended.
    const std::size_t farN = far.size() + 32;
    far.resize(farN + 4 + 3);
    PutInt32At(far, farN - 32, 9);
    PutInt32At(far, farN, 3);
    std::memcpy(far.data() + farN + 4, "Far", 3);
    PutInt32At(far, 0, std::int32_t(farN));

    auto shortN = good;  // one cell short: the star count is the time limit, n a reserved 0
    // With N = 2360 the star count is read at 2328, the time limit (78), and n at 2360 falls in
    // the zero bytes, so the text is empty.
    PutInt32At(shortN, 0, 2360);
    auto otherHeight = good;  // the size no longer gives N
    // Only the height changes; N is still 2372, so the trailer reads as before.
    PutInt32At(otherHeight, 8, 520);
    auto atStart = good;  // N = 32: the star count is N itself, n the first cell
    // The star count at N - 32 = 0 is N itself (32). Writing n = 2 at 32 overwrites a large-layer
    // cell, and the text is the two bytes at 36.
    PutInt32At(atStart, 0, 32);
    PutInt32At(atStart, 32, 2);

    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* bytes;
        std::int32_t starCount;
        std::string text;
    };
    const Case cases[] = {
        {"past the text", &far, 9, "Far"},
        {"one cell short", &shortN, 78, ""},
        {"a size that does not give N", &otherHeight, 3, SampleMap().text},
        {"at the smallest N", &atStart, 32, std::string(reinterpret_cast<const char*>(good.data() + 36), 2)},
    };
    for (const Case& c : cases) {
        const auto trailer = DecodeTrailer(*c.bytes);
        ASSERT_TRUE(trailer) << c.what;
        EXPECT_EQ(trailer->starCount, c.starCount) << c.what;
        EXPECT_EQ(trailer->text, c.text) << c.what;
        // The piecewise reader with the real size must agree with the whole-buffer decoder on
        // every case.
        EXPECT_EQ(ReadStarCount(c.bytes->size(), MemoryReader(*c.bytes)), c.starCount) << c.what;
    }
    const auto map = DecodeMap(far);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->hasText);
    EXPECT_EQ(map->text, "Far");
    // The map's own star-count setting still comes from offset 2340, not from the trailer's 9.
    EXPECT_EQ(map->settings.starCount, 3) << "the settings stay where the layers end";
}

// A reader reads N, the 36 bytes from N - 32 and no more of the text than it keeps, so the
// size of the file and the length it claims cost nothing.
TEST(MapFile, TheTrailerIsReadInThePiecesItsLayoutNeeds) {
    auto bytes = *EncodeMap(SampleMap());
    const std::uint64_t claimed = std::uint64_t{64} << 30;  // a file of 64 GiB
    PutInt32At(bytes, 2372, 0x7FFFFFFF);                      // and a text of 2 GiB
    std::uint64_t read = 0;
    const ReadAt counting = HoleFilledReader(bytes, read);
    // The claimed size is far beyond the bytes; the hole reader supplies zeros past them. The
    // reads are 4 bytes for N, 36 from N - 32 through n, and a text cut at the 255 given.
    const auto trailer = ReadTrailer(claimed, counting, 255);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->starCount, 3);
    EXPECT_EQ(trailer->text.size(), 255u);
    EXPECT_EQ(trailer->text.substr(0, SampleMap().text.size()), SampleMap().text);
    EXPECT_EQ(read, 4u + 36u + 255u);

    read = 0;
    // Only two int32s are read: N and the star count 32 bytes before it, 8 bytes in all.
    EXPECT_EQ(ReadStarCount(claimed, counting), 3);
    EXPECT_EQ(read, 8u);
    // A text past the end of the file is no text, found without reading it.
    read = 0;
    // With the real size, n = 0x7FFFFFFF runs past the end, so the trailer is refused after its 40
    // bytes and no text is read.
    EXPECT_FALSE(ReadTrailer(bytes.size(), counting, 255));
    EXPECT_EQ(read, 4u + 36u);
}

// A whole map is read the same way: the header, the layers and settings it claims, and the
// trailer's pieces; a map larger than the reader takes costs only its header.
TEST(MapFile, AMapIsReadInThePiecesItsLayoutNeeds) {
    auto bytes = *EncodeMap(SampleMap());
    PutInt32At(bytes, 2372, 0x7FFFFFFF);  // a text of 2 GiB
    std::uint64_t read = 0;
    const ReadAt counting = HoleFilledReader(bytes, read);
    const std::uint64_t claimed = std::uint64_t{64} << 30;
    // 192 is the largest cell count the reader accepts here; the sample has exactly 192 cells.
    const auto map = ReadMap(claimed, counting, 192, 255);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->objectLayer, SampleMap().objectLayer);
    EXPECT_EQ(map->settings, SampleMap().settings);
    EXPECT_TRUE(map->hasText);
    EXPECT_EQ(map->text.size(), 255u);
    // The parenthesised term is 2344, the distance from the file's start to the end of the
    // settings; then come the trailer's 4 + 36 + 255.
    EXPECT_EQ(read, 12u + (12u + 12u * 192u + 28u) + 4u + 36u + 255u);

    read = 0;
    // A limit of 191 is one cell too few, so the map is refused after its 12-byte header alone.
    EXPECT_FALSE(ReadMap(claimed, counting, 191, 255));
    EXPECT_EQ(read, 12u);
}

TEST(MapFile, TruncatedInEachRegion) {
    const auto good = *EncodeMap(SampleMap());
    // The defaults differ from every sample setting, so the check below can tell a read field from
    // a default one.
    const MapSettings defaults{2400, 2400, 10, 300, 0, 0, 0};
    struct Case {
        const char* what;
        std::size_t size;
        bool map;               // the map reads
        std::size_t settings;   // settings read
    };
    // Each size cuts the file inside one region. At 2316 the layers are whole and no setting is
    // read; 2326 falls inside the par (2324..2327), so only the two cursor fields count; 2344
    // completes all seven. Every size is below the end of the text, so no trailer decodes.
    const Case cases[] = {
        {"empty", 0, false, 0},
        {"inside N", 3, false, 0},
        {"inside the size", 10, false, 0},
        {"inside the large layer", 12 + 4 * 100, false, 0},
        {"inside the block layer", 12 + 4 * 192 + 2, false, 0},
        {"inside the object layer", 2315, false, 0},
        {"right after the layers", 2316, true, 0},
        {"inside the par", 2326, true, 2},
        {"after the time limit", 2332, true, 4},
        {"after the star count", 2344, true, 7},
        {"inside the reserved bytes", 2360, true, 7},
        {"inside the length", 2374, true, 7},
        {"inside the text", good.size() - 1, true, 7},
    };
    for (const Case& c : cases) {
        const std::span<const std::uint8_t> bytes(good.data(), c.size);
        EXPECT_FALSE(DecodeTrailer(bytes)) << c.what;
        const auto map = DecodeMap(bytes, defaults);
        ASSERT_EQ(map.has_value(), c.map) << c.what;
        if (!map) continue;
        EXPECT_EQ(map->settingsRead, c.settings) << c.what;
        EXPECT_FALSE(map->hasText) << c.what;
        const std::int32_t read[] = {12, 34, 56, 78, 3, 4, 3};
        const std::int32_t dflt[] = {2400, 2400, 10, 300, 0, 0, 0};
        const std::int32_t got[] = {map->settings.cursorX, map->settings.cursorY,
                                    map->settings.par, map->settings.timeLimit,
                                    map->settings.background, map->settings.music,
                                    map->settings.starCount};
        // Field i holds the sample value when it was read (i < settingsRead), and its default
        // otherwise.
        for (std::size_t i = 0; i < kSettingsCount; ++i)
            EXPECT_EQ(got[i], i < c.settings ? read[i] : dflt[i]) << c.what << " field " << i;
    }
}

TEST(MapFile, ReaderRefusesNegativeAndOversizedHeaders) {
    auto bytes = *EncodeMap(SampleMap());
    // Negative sizes, a size too large for the reader (4000x4000), and one whose cell count
    // overflows are all refused; the trailer still decodes because N was left alone.
    for (auto [w, h] : {std::pair{-40, 480}, {640, -1}, {4000, 4000}, {0x7FFFFFFF, 0x7FFFFFFF}}) {
        auto b = bytes;
        PutInt32At(b, 4, w);
        PutInt32At(b, 8, h);
        EXPECT_FALSE(DecodeMap(b)) << w << "x" << h;
        EXPECT_TRUE(DecodeTrailer(b)) << w << "x" << h << ": the trailer needs only N";
    }
}

TEST(MapFile, StageNameEndsAtTheFirstLineFeed) {
    // The cut is at the line feed only, so a carriage return before it stays. An empty string or a
    // leading line feed gives an empty name.
    EXPECT_EQ(StageName("Name\r\nrest\r\nmore"), "Name\r");
    EXPECT_EQ(StageName("Whole"), "Whole");
    EXPECT_EQ(StageName(""), "");
    EXPECT_EQ(StageName("\nx"), "");
}

// Each test gets a folder under the test temp directory, named with the process id, and the whole
// folder is removed afterwards.
class MapFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / ("mapfile_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(MapFileOnDisk, WriteThenReadMapAndTrailer) {
    const std::string path = (dir_ / "1-1.bin").string();
    MapFile map = SampleMap();
    ASSERT_TRUE(WriteMapFile(path, map));
    const auto back = ReadMapFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->objectLayer, map.objectLayer);
    EXPECT_EQ(back->settings, map.settings);
    const auto trailer = ReadMapTrailer(path);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->starCount, 3);
    EXPECT_EQ(trailer->text, map.text);
    // Nothing but the map is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// A 64 GiB sparse map: the trailer reader takes its pieces, the byte reader its first bytes.
TEST_F(MapFileOnDisk, AHugeSparseFileIsReadOnlyAsFarAsNeeded) {
    const std::string path = (dir_ / "huge.bin").string();
    ASSERT_TRUE(WriteMapFile(path, SampleMap()));
    // Extending the file leaves N at 2372, so the trailer is still found near the start.
    // ReadFileBytes with 12 returns only the header.
    std::filesystem::resize_file(path, std::uintmax_t{64} << 30);
    const auto trailer = ReadMapTrailer(path);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->text, SampleMap().text);
    const auto head = ReadFileBytes(path, 12);
    ASSERT_TRUE(head);
    const auto whole = *EncodeMap(SampleMap());
    EXPECT_EQ(*head, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 12));
}

// A FIFO named like a map is refused at once, never waited on for a writer.
TEST_F(MapFileOnDisk, AFifoIsRefusedWithoutWaiting) {
    const auto fifo = dir_ / "fifo.bin";
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    // Both start engaged and non-empty, so the EXPECT_FALSE checks below prove each call ran and
    // returned nothing.
    std::optional<std::vector<std::uint8_t>> bytes{std::vector<std::uint8_t>{}};
    std::optional<MapTrailer> trailer{MapTrailer{}};
    EXPECT_TRUE(testsupport::ReturnsWithoutAWriter(fifo, [&] {
        bytes = ReadFileBytes(fifo.string());
        trailer = ReadMapTrailer(fifo.string());
    }));
    EXPECT_FALSE(bytes);
    EXPECT_FALSE(trailer);
}

TEST_F(MapFileOnDisk, OverwriteReplacesTheWholeFile) {
    const std::string path = (dir_ / "m.bin").string();
    std::ofstream(path, std::ios::binary) << std::string(10000, 'x');
    MapFile map = EmptyMap(640, 480);
    ASSERT_TRUE(WriteMapFile(path, map));
    // Exactly the 2376 bytes of an empty 640x480 map: no tail of the old 10000-byte file remains.
    EXPECT_EQ(std::filesystem::file_size(path), 2376u);
}

TEST_F(MapFileOnDisk, ASaveKeepsTheFilesPermissions) {
    namespace fs = std::filesystem;
    const fs::perms modes[] = {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                               fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read};
    const std::string path = (dir_ / "m.bin").string();
    // The file is recreated with its mode set before each save, and the save must leave that same
    // mode.
    for (const fs::perms mode : modes) {
        std::ofstream(path, std::ios::binary) << "old";
        fs::permissions(path, mode);
        ASSERT_TRUE(WriteMapFile(path, SampleMap()));
        EXPECT_EQ(fs::status(path).permissions(), mode);
        fs::remove(path);
    }
    // A new file gets what the user's umask leaves of 0666.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        // The umask is changed only around the write and restored at once, so other tests keep
        // theirs. For mask 022 the new file gets 0666 & ~022 = 0644.
        const mode_t previous = ::umask(mask);
        const bool written = WriteMapFile(path, SampleMap());
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0666 & ~mask)) << "umask " << mask;
        fs::remove(path);
    }
}

TEST_F(MapFileOnDisk, ASaveThroughASymbolicLinkReplacesItsTarget) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ / "maps");
    fs::create_directories(dir_ / "links");
    const fs::path target = dir_ / "maps" / "1-1.bin";
    std::ofstream(target, std::ios::binary) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    // A relative link to an absolute one to the file.
    fs::create_symlink(target, dir_ / "links" / "absolute.bin");
    fs::create_symlink("../links/absolute.bin", dir_ / "maps" / "relative.bin");
    const auto expected = EncodeMap(SampleMap());
    ASSERT_TRUE(expected);

    ASSERT_TRUE(WriteMapFile((dir_ / "maps" / "relative.bin").string(), SampleMap()));
    EXPECT_TRUE(fs::is_symlink(dir_ / "maps" / "relative.bin"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "absolute.bin"));
    EXPECT_EQ(ReadFileBytes(target.string()), expected);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // maps holds the target and relative.bin, so the save added nothing to either folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "maps"), {}), 2) << "no temporary file is left";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "links"), {}), 1);

    // A link to a file not made yet makes it; a loop of links writes nothing.
    fs::create_symlink("new.bin", dir_ / "maps" / "pending.bin");
    ASSERT_TRUE(WriteMapFile((dir_ / "maps" / "pending.bin").string(), SampleMap()));
    EXPECT_EQ(ReadFileBytes((dir_ / "maps" / "new.bin").string()), expected);
    fs::create_symlink("loop-b.bin", dir_ / "maps" / "loop-a.bin");
    fs::create_symlink("loop-a.bin", dir_ / "maps" / "loop-b.bin");
    EXPECT_FALSE(WriteMapFile((dir_ / "maps" / "loop-a.bin").string(), SampleMap()));
    // Six entries: 1-1.bin, relative.bin, pending.bin, the new.bin it created, and the two loop
    // links; nothing was added for the loop.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "maps"), {}), 6);
}

TEST_F(MapFileOnDisk, FailuresAreReportedAndLeaveTheOldFile) {
    const std::string path = (dir_ / "keep.bin").string();
    ASSERT_TRUE(WriteMapFile(path, SampleMap()));
    const auto before = ReadFileBytes(path);

    MapFile bad = SampleMap();
    bad.objectLayer.pop_back();
    // An inconsistent map is refused, and the existing file is left byte for byte as it was.
    EXPECT_FALSE(WriteMapFile(path, bad));
    EXPECT_EQ(ReadFileBytes(path), before);

    EXPECT_FALSE(WriteMapFile((dir_ / "no/such/folder/m.bin").string(), SampleMap()));
    EXPECT_FALSE(ReadMapFile((dir_ / "missing.bin").string()));
    EXPECT_FALSE(ReadMapTrailer((dir_ / "missing.bin").string()));
    // Missing folders, missing files and a directory passed as a map all fail instead of returning
    // data.
    EXPECT_FALSE(ReadFileBytes(dir_.string()));  // a folder is not a map
}

}  // namespace
}  // namespace mapfile
