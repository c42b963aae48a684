/*
 * Tests map saving, loading and opening. The document's binary encoding is checked offset by
 * offset. Binary and text maps are loaded into a scribbled document to show what each load
 * replaces, and malformed input must be refused with no change to DocumentState and no
 * notifications. MapBytes builds well-formed binary files through the mapfile encoder, and tests
 * patch single int32 fields into them; TextMap builds the whitespace-separated text form. OpenMap
 * picks the reader from the path, and the file-dialog helpers are checked for the filter, pattern
 * and default extension they produce.
 */
#include "editor/src/MapFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "editor/src/EditorTexts.h"
#include "editor/src/MapDocument.h"
#include "EditorTestSupport.h"
#include "editor/src/SheetFiles.h"
#include "tests/support/Fifo.h"
#include "formats/mapfile/MapFile.h"

namespace editor {
namespace {

using test::DocumentState;
using test::Int32At;
using test::PutInt32At;
using test::ReadAll;
using test::RecordingEvents;
using test::TempDir;
using test::WriteAll;

// Copies the characters byte for byte so text maps can be fed to LoadMapBytes.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A well-formed file for any size, cells zero; the caller patches fields.
std::vector<std::uint8_t> MapBytes(std::int32_t width, std::int32_t height, std::string text = "") {
    mapfile::MapFile map;
    map.width = width;
    map.height = height;
    // Each layer gets one zero per cell; for 640 by 480 that is 192.
    const std::size_t cells = *mapfile::CellCount(width, height);
    map.largeLayer.assign(cells, 0);
    map.blockLayer.assign(cells, 0);
    map.objectLayer.assign(cells, 0);
    map.text = std::move(text);
    // The encoder writes N, the settings and the text length itself, from the map's fields and the
    // text.
    return *mapfile::EncodeMap(map);
}

// A text map of 640 x 480 with the given cells after the size, then the doll's start.
std::string TextMap(const std::string& cells, const std::string& doll) {
    // Lines end with CRLF. The cells string holds all three layers in large, block, object order.
    return "640 480\r\n" + cells + "\r\n" + doll + "\r\n";
}
std::string Zeros(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "0 ";
    return out;
}

// A document that differs from a fresh one everywhere a load could write.
void Scribble(MapDocument& doc) {
    // Size, two stars, scroll, settings, doll, box and comment are all moved away from the
    // defaults, so a load that skipped any of them would show.
    doc.ResizeMap(800, 520);
    // Client (65, 45) is small place (3, 2), the star.
    doc.ClickPalette(PaletteId::kChips40, 65, 45);  // star
    doc.PutChip(41, 41);
    doc.PutChip(601, 441);
    doc.ScrollRight();
    doc.ApplyConfigDialog("1", "2", "3", "4");
    doc.ApplyDollDialog("100", "200");
    doc.SetDollNotSet(false);
    doc.ApplyCommentDialog("before");
}

TEST(MapSave, NewMapWritesTheFullDefaultLayout) {
    TempDir dir;
    MapDocument doc;
    // A fresh document saves to 2418 bytes: a 12-byte header (N, width, height), then 3 * 192 * 4
    // = 2304 cell bytes ending at 2316. After those come 15 trailer int32 ending at 2376, then the
    // 42 comment bytes.
    ASSERT_TRUE(doc.SaveMap(dir / "new.bin"));
    const auto bytes = ReadAll(dir / "new.bin");
    ASSERT_EQ(bytes.size(), 2418u);
    // N is 2372, the offset of the text-length field.
    EXPECT_EQ(Int32At(bytes, 0), 2372);
    EXPECT_EQ(Int32At(bytes, 4), 640);
    EXPECT_EQ(Int32At(bytes, 8), 480);
    for (std::size_t offset = 12; offset < 2316; offset += 4) ASSERT_EQ(Int32At(bytes, offset), 0) << offset;
    // The trailer holds doll X and Y as 2400 for an unset doll, then the four settings and the
    // star count at 2340. Seven reserved zeros and the text length 42 follow.
    const std::int32_t trailer[] = {2400, 2400, 10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 42};
    for (std::size_t i = 0; i < std::size(trailer); ++i) {
        EXPECT_EQ(Int32At(bytes, 2316 + 4 * i), trailer[i]) << 2316 + 4 * i;
    }
    EXPECT_EQ(std::string(bytes.begin() + 2376, bytes.end()), kDefaultCommentSjis);
}

TEST(MapSave, CountsStarsAndWritesTheDollWhenItsBoxIsClear) {
    TempDir dir;
    MapDocument doc;
    doc.ClickPalette(PaletteId::kChips40, 65, 45);  // star, object 100
    doc.PutChip(0, 0);
    doc.PutChip(600, 0);
    doc.PutChip(600, 440);
    // Client (5, 5) is small place (0, 0), block 2. It goes into the block layer, so the star
    // beneath stays counted.
    doc.ClickPalette(PaletteId::kChips40, 5, 5);  // block 2 on a star keeps the star
    doc.PutChip(0, 0);
    // With the box cleared, the real position is written at 2316 and 2320 instead of 2400.
    doc.ApplyDollDialog("0", "480");
    doc.SetDollNotSet(false);
    ASSERT_TRUE(doc.SaveMap(dir / "stars.bin"));
    const auto bytes = ReadAll(dir / "stars.bin");
    EXPECT_EQ(Int32At(bytes, 2316), 0);
    EXPECT_EQ(Int32At(bytes, 2320), 480);
    // The three stars are at cells (0, 0), (15, 0) and (15, 11).
    EXPECT_EQ(Int32At(bytes, 2340), 3);
}

TEST(MapSave, CommentIsWrittenUpToItsFirstNul) {
    MapDocument doc;
    // Loading keeps all five bytes, but the encoder writes only up to the NUL: length 2, and 2376
    // + 2 = 2378 bytes.
    const std::string withNul("ab\0cd", 5);
    ASSERT_TRUE(doc.LoadMapBytes(MapBytes(640, 480, withNul), true));
    EXPECT_EQ(doc.Comment(), withNul);
    const auto bytes = EncodeBinaryMap(doc);
    EXPECT_EQ(Int32At(bytes, 2372), 2);
    EXPECT_EQ(bytes.size(), 2378u);
}

TEST(MapSave, ReplacesTheOldFileWholeAndReportsFailure) {
    TempDir dir;
    // The longer existing file must end up truncated to the new size, not overwritten in place.
    WriteAll(dir / "map.bin", std::string(5000, 'x'));
    MapDocument doc;
    ASSERT_TRUE(doc.SaveMap(dir / "map.bin"));
    EXPECT_EQ(ReadAll(dir / "map.bin").size(), 2418u);
    std::size_t files = 0;
    // Counting the folder's entries checks that the write left no extra file behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left behind

    RecordingEvents events;
    MapDocument named(&events);
    // A missing folder or an empty path fails. A failed SaveMapAs keeps the old name and emits
    // nothing.
    EXPECT_FALSE(named.SaveMap(dir / "missing/map.bin"));
    EXPECT_FALSE(named.SaveMap(""));
    EXPECT_FALSE(named.SaveMapAs(dir / "missing/map.bin"));
    EXPECT_EQ(named.FileName(), "そるねるマップ");
    EXPECT_TRUE(events.log.empty());

    // Only a successful SaveMapAs adopts the path and emits "caption".
    EXPECT_TRUE(named.SaveMapAs(dir / "other.bin"));
    EXPECT_EQ(named.FileName(), dir / "other.bin");
    EXPECT_EQ(events.log, std::vector<std::string>{"caption"});
}

TEST(MapSave, SaveWithoutADialogWritesTheDefaultNameInTheCurrentFolder) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The folder is restored before any assertion, so a failing one cannot leave the process
    // inside the temporary folder.
    std::filesystem::current_path(dir.Path());
    MapDocument doc;
    const bool saved = doc.SaveToCurrentFile();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ReadAll(dir / "そるねるマップ").size(), 2418u);
}

TEST(MapLoad, RoundTripsLayersSettingsDollAndCommentWithPaletteChips) {
    // The fixed seed makes the random layers the same on every run.
    std::mt19937 random(7);
    // Codes the palettes hold, codes only other tools write, and nonsense: all kept.
    const std::int32_t codes[] = {0, 0, 0, 1, 2, 3, 5, 11, 21, 81, 100, 101, 146, 205, 999999, -7};
    // Empty, exactly 256 bytes (the load limit, so nothing is cut), and the default comment.
    for (const std::string& comment : {std::string(), std::string(256, 'c'), std::string(kDefaultCommentSjis)}) {
        mapfile::MapFile map;
        map.width = 1000;
        map.height = 520;
        for (auto* layer : {&map.largeLayer, &map.blockLayer, &map.objectLayer}) {
            // 1000 / 40 by 520 / 40 = 25 by 13 = 325 cells per layer.
            for (int i = 0; i < 25 * 13; ++i) layer->push_back(codes[random() % std::size(codes)]);
        }
        // Field order: doll X and Y, the four stage settings, then the star count. The count is
        // taken from the layer, so re-encoding can give the same bytes.
        map.settings = {17, 480, 999, 0, 123, 456, mapfile::CountStars(map.objectLayer)};
        map.text = comment;
        const auto original = *mapfile::EncodeMap(map);

        RecordingEvents events;
        MapDocument doc(&events);
        Scribble(doc);
        events.log.clear();
        ASSERT_TRUE(doc.LoadMapBytes(original, true));
        EXPECT_EQ(std::make_pair(doc.MapWidth(), doc.MapHeight()), std::make_pair(1000, 520));
        EXPECT_EQ(doc.Settings(), (StageSettings{999, 0, 123, 456}));
        // Y 480 lies on the edge and still counts as a set doll.
        EXPECT_EQ(std::make_tuple(doc.DollX(), doc.DollY(), doc.DollNotSet()), std::make_tuple(17, 480, false));
        EXPECT_EQ(doc.Comment(), comment);
        EXPECT_EQ(std::make_pair(doc.ScrollColumn(), doc.ScrollRow()), std::make_pair(0, 0));
        // The dialogs are told to show what was loaded.
        for (const char* hook : {"size", "doll", "settings", "comment", "view"}) EXPECT_TRUE(events.Saw(hook)) << hook;

        const ChipPalette& small = doc.Palette(PaletteId::kChips40);
        const ChipPalette& large = doc.Palette(PaletteId::kChips80);
        // Large cells store twice the position FindChip gives, while small-palette cells store it
        // unchanged. Codes no palette holds must still match whatever FindChip returns for them.
        for (std::size_t i = 0; i < map.largeLayer.size(); ++i) {
            const auto [lx, ly] = large.FindChip(kLargeLayer, map.largeLayer[i]);
            ASSERT_EQ(doc.Layer(kLargeLayer)[i], (MapCell{map.largeLayer[i], lx * 2, ly * 2}));
            const auto [bx, by] = small.FindChip(kBlockLayer, map.blockLayer[i]);
            ASSERT_EQ(doc.Layer(kBlockLayer)[i], (MapCell{map.blockLayer[i], bx, by}));
            const auto [ox, oy] = small.FindChip(kObjectLayer, map.objectLayer[i]);
            ASSERT_EQ(doc.Layer(kObjectLayer)[i], (MapCell{map.objectLayer[i], ox, oy}));
        }
        // A byte-identical re-encoding shows that codes outside the palettes are kept rather than
        // replaced.
        EXPECT_EQ(EncodeBinaryMap(doc), original);
    }
}

TEST(MapLoad, ChipsOfEmptyAndUnknownCellsComeFromThePalettes) {
    // Only cell 0 of each layer is patched: offset 12 plus the layer's start of 0, 192 or 384
    // cells times 4.
    std::vector<std::uint8_t> bytes = MapBytes(640, 480);
    PutInt32At(bytes, 12, 81);                 // large: breakable block, place (2, 1)
    PutInt32At(bytes, 12 + 4 * 192, 161);      // block: skiv block, place (3, 0)
    PutInt32At(bytes, 12 + 8 * 192, 44);       // object: no place holds it
    MapDocument doc;
    ASSERT_TRUE(doc.LoadMapBytes(bytes, true));
    // Large place (2, 1) at 80 per place gives (160, 80), and block place (3, 0) at 40 per place
    // gives (120, 0). A code held by no place falls back to (0, 0).
    EXPECT_EQ(doc.CellAt(kLargeLayer, 0, 0), (MapCell{81, 160, 80}));
    EXPECT_EQ(doc.CellAt(kBlockLayer, 0, 0), (MapCell{161, 120, 0}));
    EXPECT_EQ(doc.CellAt(kObjectLayer, 0, 0), (MapCell{44, 0, 0}));
    EXPECT_EQ(doc.CellAt(kLargeLayer, 1, 0), (MapCell{0, 320, 80}));  // the first blank large place
    // Empty block cells take the eraser place (11, 0), so 440 = 11 * 40.
    EXPECT_EQ(doc.CellAt(kBlockLayer, 1, 0), (MapCell{0, 440, 0}));
    EXPECT_EQ(doc.CellAt(kObjectLayer, 1, 0), (MapCell{0, 0, 0}));
    // A file built by MapBytes loads with the doll box set.
    EXPECT_TRUE(doc.DollNotSet());
}

TEST(MapLoad, DollIsUnsetWhenEitherValueIs2400) {
    // 2400 in either field marks the doll unset, yet both values are still loaded as they stand.
    for (auto [x, y, notSet] : {std::tuple{2400, 5, true}, {5, 2400, true}, {0, 0, false}}) {
        auto bytes = MapBytes(640, 480);
        PutInt32At(bytes, 2316, x);
        PutInt32At(bytes, 2320, y);
        MapDocument doc;
        ASSERT_TRUE(doc.LoadMapBytes(bytes, true));
        EXPECT_EQ(doc.DollNotSet(), notSet) << x << ", " << y;
        EXPECT_EQ(std::make_pair(doc.DollX(), doc.DollY()), std::make_pair(x, y));
    }
}

TEST(MapLoad, TextLongerThanTheEditorHoldsIsCutTo256Bytes) {
    MapDocument doc;
    // 255 'a' plus a two-byte character crosses the 256-byte limit, so the character is dropped,
    // while 300 'b' is cut to exactly 256.
    ASSERT_TRUE(doc.LoadMapBytes(MapBytes(640, 480, std::string(255, 'a') + "\x83\x5c" + "tail"), true));
    EXPECT_EQ(doc.Comment(), std::string(255, 'a'));  // the split character is left out whole
    ASSERT_TRUE(doc.LoadMapBytes(MapBytes(640, 480, std::string(300, 'b')), true));
    EXPECT_EQ(doc.Comment(), std::string(256, 'b'));
}

TEST(MapLoad, MalformedBinaryFilesAreRefusedAndChangeNothing) {
    // 2376 fixed bytes plus the four text bytes.
    const auto good = MapBytes(640, 480, "name");  // 2380 bytes
    const auto truncated = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + size); };
    const auto patched = [&](std::size_t offset, std::int32_t value) {
        auto bytes = good;
        PutInt32At(bytes, offset, value);
        return bytes;
    };
    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    // Truncation points fall inside or at the edge of each part: header 0..12, layers up to 2316,
    // trailer up to 2372, text length up to 2376, text up to 2380. Patched N, size and text-length
    // values test the bounds checks separately.
    const Case cases[] = {
        {"empty", {}},
        {"inside N", truncated(3)},
        {"inside the size", truncated(10)},
        {"header only", truncated(12)},
        {"inside the large layer", truncated(12 + 4 * 100)},
        {"inside the block layer", truncated(12 + 4 * 192 + 2)},
        {"inside the object layer", truncated(2315)},
        {"before the settings", truncated(2316)},
        {"inside the settings", truncated(2330)},
        {"inside the reserved block", truncated(2350)},
        {"before the text length", truncated(2372)},
        {"inside the text length", truncated(2374)},
        {"inside the text", truncated(2379)},
        {"negative width", patched(4, -640)},
        {"negative height", patched(8, -480)},
        {"zero size", MapBytes(0, 0)},
        {"zero height", MapBytes(640, 0)},
        {"width not a multiple of 40", MapBytes(650, 480)},
        {"height not a multiple of 40", MapBytes(640, 481)},
        {"too narrow", MapBytes(600, 480)},
        {"too low", MapBytes(640, 440)},
        {"too wide", MapBytes(2440, 480)},
        {"too high", MapBytes(640, 2440)},
        {"huge size", patched(4, 0x7FFFFFC0)},
        {"N past the end", patched(0, 2380)},
        {"N before the star count's place", patched(0, 31)},
        {"negative text length", patched(2372, -1)},
        {"most negative text length", patched(2372, INT32_MIN)},
        {"text length past the end", patched(2372, 5)},
        {"huge text length", patched(2372, INT32_MAX)},
    };
    for (const Case& c : cases) {
        RecordingEvents events;
        MapDocument doc(&events);
        Scribble(doc);
        const DocumentState before = DocumentState::Of(doc);
        events.log.clear();
        EXPECT_FALSE(doc.LoadMapBytes(c.bytes, true)) << c.what;
        // DocumentState compares everything a load may write. A refused load must leave it and the
        // event log untouched, so nothing may be written before the whole input is validated.
        EXPECT_TRUE(DocumentState::Of(doc) == before) << c.what;
        EXPECT_TRUE(events.log.empty()) << c.what;
    }
}

// The text comes from where N points, as the game reads it, also when the size does not give
// that offset (here N points 4 bytes early, at a reserved zero: an empty text).
TEST(MapLoad, TheTextIsReadWhereNPoints) {
    auto bytes = MapBytes(640, 480, "name");
    PutInt32At(bytes, 0, 2368);
    MapDocument doc;
    ASSERT_TRUE(doc.LoadMapBytes(bytes, true));
    EXPECT_EQ(doc.Comment(), "");
    // The size still comes from its own fields at offsets 4 and 8.
    EXPECT_EQ(doc.MapWidth(), 640);
}

TEST(MapLoad, TextMapsReadCellsAndDollAndEchoThem) {
    // Each layer gets 192 tokens. Large is "5" and 191 zeros; block is "7" after a newline and a
    // tab, which both separate tokens, then 191 zeros. Object is 191 zeros and then "100", so the
    // last object cell (15, 11) holds the star.
    std::string cells = "5 " + Zeros(191) + "\n7\t" + Zeros(191) + Zeros(191) + "100";
    std::ostringstream echo;
    RecordingEvents events;
    // The second argument receives an echo of the loaded cells.
    MapDocument doc(&events, &echo);
    Scribble(doc);
    echo.str("");
    ASSERT_TRUE(doc.LoadMapBytes(Bytes(TextMap(cells, "123 45")), false));
    // Code 5 sits at large place (2, 0), and 160 = 2 * 80.
    EXPECT_EQ(doc.CellAt(kLargeLayer, 0, 0), (MapCell{5, 160, 0}));
    EXPECT_EQ(doc.CellAt(kBlockLayer, 0, 0), (MapCell{7, 0, 0}));
    EXPECT_EQ(doc.CellAt(kObjectLayer, 15, 11), (MapCell{100, 120, 80}));
    EXPECT_EQ(std::make_tuple(doc.DollX(), doc.DollY(), doc.DollNotSet()), std::make_tuple(123, 45, false));
    // Text maps carry no settings or comment, so the settings reset and the comment becomes the
    // text-map default.
    EXPECT_EQ(doc.Settings(), StageSettings{});
    EXPECT_EQ(doc.Comment(), kTextMapCommentSjis);
    for (const char* hook : {"size", "doll", "settings", "comment"}) EXPECT_TRUE(events.Saw(hook)) << hook;

    // Each echoed row is 16 values, each followed by a space, then a newline.
    std::string row = "5 " + std::string("0 ") + Zeros(14) + "\n";
    const std::string text = echo.str();
    EXPECT_EQ(text.substr(0, row.size()), row);
    std::size_t lines = 0, blank = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        ++lines;
        if (i > 0 && text[i - 1] == '\n') ++blank;
    }
    // 3 layers * (12 rows + 1 empty line) = 39 newlines.
    EXPECT_EQ(lines, 3u * 13u);  // 12 rows and an empty line per layer
    EXPECT_EQ(blank, 3u);
    EXPECT_EQ(text.substr(text.size() - 6), "100 \n\n");
}

TEST(MapLoad, TextMapTokensThatAreNotNumbersReadAsZero) {
    // Each bad token stands for one cell, so the cells after it keep their places.
    std::string cells = "abc 12x 99999999999 -0 3 " + Zeros(187) + Zeros(192) + Zeros(192);
    MapDocument doc;
    ASSERT_TRUE(doc.LoadMapBytes(Bytes(TextMap(cells, "x 999")), false));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.CellAt(kLargeLayer, i, 0).value, 0) << i;
    EXPECT_EQ(doc.CellAt(kLargeLayer, 4, 0).value, 3);
    // "x" reads as 0. With Y at 999 the doll counts as unset, while both values are still kept.
    EXPECT_EQ(std::make_tuple(doc.DollX(), doc.DollY(), doc.DollNotSet()), std::make_tuple(0, 999, true));
}

TEST(MapLoad, IncompleteOrMisSizedTextMapsAreRefused) {
    // All 3 * 192 = 576 zeros of a 640 by 480 map.
    const std::string cells = Zeros(3 * 192);
    struct Case { const char* what; std::string text; };
    // Size tokens are strict, unlike cells, so "640x" is refused. A missing cell, or a missing or
    // half doll line, refuses the whole load.
    const Case cases[] = {
        {"empty", ""},
        {"no height", "640"},
        {"size not a number", "640x 480 " + cells + "1 1"},
        {"size not a multiple of 40", "650 480 " + cells + "1 1"},
        {"size too large", "2440 480 " + cells + "1 1"},
        {"size negative", "-640 480 " + cells + "1 1"},
        {"a cell missing", "640 480 " + Zeros(3 * 192 - 1)},
        {"no doll", "640 480 " + cells},
        {"half a doll", "640 480 " + cells + "320"},
    };
    for (const Case& c : cases) {
        MapDocument doc;
        Scribble(doc);
        const DocumentState before = DocumentState::Of(doc);
        EXPECT_FALSE(doc.LoadMapBytes(Bytes(c.text), false)) << c.what;
        EXPECT_TRUE(DocumentState::Of(doc) == before) << c.what;
    }
}

TEST(MapOpen, ChoosesTheReaderByPathAndRenamesOnlyOnSuccess) {
    TempDir dir;
    // ".txt" anywhere in the path picks the text reader, even ahead of ".bin". The doll "999 1"
    // loads as unset.
    WriteAll(dir / "a.txt.bin", TextMap(Zeros(3 * 192), "999 1"));
    WriteAll(dir / "b.bin", MapBytes(680, 480, "b"));
    const auto whole = MapBytes(640, 480);
    // The first 100 bytes of a valid file stop inside the large layer.
    WriteAll(dir / "bad.bin", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 100));

    RecordingEvents events;
    MapDocument doc(&events);
    ASSERT_TRUE(doc.OpenMap(dir / "a.txt.bin"));
    EXPECT_TRUE(doc.DollNotSet());
    EXPECT_EQ(doc.Comment(), kTextMapCommentSjis);
    EXPECT_EQ(doc.FileName(), dir / "a.txt.bin");
    EXPECT_EQ(doc.CaptionUtf8(), "そるねるエディタ [" + (dir / "a.txt.bin") + "]");

    ASSERT_TRUE(doc.OpenMap(dir / "b.bin"));
    EXPECT_EQ(doc.MapWidth(), 680);

    // A missing file, a truncated one and a folder all fail.
    for (const std::string& path : {dir / "missing.bin", dir / "bad.bin", dir.Path().string()}) {
        const DocumentState before = DocumentState::Of(doc);
        events.log.clear();
        EXPECT_FALSE(doc.OpenMap(path)) << path;
        EXPECT_TRUE(DocumentState::Of(doc) == before) << path;
        // A failed open still emits exactly one "view" notification while the document stays
        // unchanged.
        EXPECT_EQ(events.log, std::vector<std::string>{"view"}) << path;
    }
}

// A FIFO chosen as a map, or standing in for one of the editor's pictures, is refused at once
// and changes nothing (opening it used to wait for a writer for ever).
TEST(MapOpen, AFifoIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::filesystem::path fifo = dir.Path() / "fifo.bin";
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    MapDocument doc;
    const DocumentState before = DocumentState::Of(doc);
    bool opened = true;
    bool pictured = true;
    // Both opens run inside ReturnsWithoutAWriter, which must see them return while nothing writes
    // to the FIFO.
    EXPECT_TRUE(testsupport::ReturnsWithoutAWriter(fifo, [&] {
        opened = doc.OpenMap(fifo.string());
        // The picture loader must give no value for the FIFO either.
        pictured = LoadSurfaceFile(fifo.string(), 0).has_value();
    }));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(pictured);
    EXPECT_TRUE(DocumentState::Of(doc) == before);
}

TEST(MapFiles, DialogsAndDefaultExtension) {
    // The open dialog accepts both formats and requires an existing file; the save dialog offers
    // binary only.
    EXPECT_EQ(OpenMapDialogTexts().filterName, "txt or binary files(*.txt,*.bin)");
    EXPECT_EQ(OpenMapDialogTexts().patterns, "*.txt;*.bin");
    EXPECT_EQ(OpenMapDialogTexts().defaultExtension, "bin");
    EXPECT_TRUE(OpenMapDialogTexts().mustExist);
    EXPECT_EQ(SaveMapDialogTexts().filterName, "binary files(*.bin)");
    EXPECT_EQ(SaveMapDialogTexts().patterns, "*.bin");
    EXPECT_EQ(SaveMapDialogTexts().defaultExtension, "bin");
    EXPECT_FALSE(SaveMapDialogTexts().mustExist);
    struct Case { const char* path; const char* result; };
    // ".bin" is added only when the last path part has no extension. The dot in "dir.d" is
    // ignored, an existing ".txt" is kept, and a path ending in '/' is left as is.
    for (const Case& c : {Case{"stage", "stage.bin"}, {"dir.d/stage", "dir.d/stage.bin"},
                          {"stage.bin", "stage.bin"}, {"stage.txt", "stage.txt"}, {"dir/", "dir/"}}) {
        EXPECT_EQ(ApplyDefaultExtension(c.path, "bin"), c.result);
    }
    EXPECT_TRUE(IsTextMapPath("a.txt.bin"));
    EXPECT_TRUE(IsTextMapPath("maps.txt/a.bin"));
    // The ".txt" match is case-sensitive.
    EXPECT_FALSE(IsTextMapPath("a.TXT"));
    EXPECT_FALSE(IsTextMapPath("a.bin"));
}

// The chooser shows a filter "NAME\tPATTERN" as "NAME (PATTERN)" and matches files against
// what lies between the first '(' and the last ')' of that entry: exactly the extensions.
TEST(MapFiles, TheChooserFilterMatchesExactlyTheDialogsExtensions) {
    struct Case { const FileDialogTexts& texts; const char* filter; const char* pattern; };
    // ChooserFilter drops the parenthesised list from filterName and merges several extensions
    // into one brace pattern. If the list stayed, the first '(' would fall inside the name and the
    // extracted pattern would start there.
    for (const Case& c : {Case{OpenMapDialogTexts(), "txt or binary files\t*.{txt,bin}", "*.{txt,bin}"},
                          Case{SaveMapDialogTexts(), "binary files\t*.bin", "*.bin"}}) {
        const std::string filter = ChooserFilter(c.texts);
        EXPECT_EQ(filter, c.filter);
        const std::size_t tab = filter.find('\t');
        ASSERT_NE(tab, std::string::npos);
        // Rebuilds the entry as the chooser shows it, then cuts out what lies between the first
        // '(' and the last ')'.
        const std::string entry = filter.substr(0, tab) + " (" + filter.substr(tab + 1) + ")";
        const std::size_t open = entry.find('('), close = entry.rfind(')');
        EXPECT_EQ(entry.substr(open + 1, close - open - 1), c.pattern) << entry;
    }
}

}  // namespace
}  // namespace editor
