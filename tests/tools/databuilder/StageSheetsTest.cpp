/*
 * Checks the stage-play sheets from StageSheetArt. Each expected sheet must exist as
 * data/texture/<entry>.lag at least at its minimum size. Every rectangle the drawing code cuts
 * must be a labelled, painted rectangle of its sheet, with no paint outside the rectangles and no
 * two rectangles of a sheet alike. The boss scripts under SORNEL_SOURCE_DIR are scanned for the
 * cell each boss introduction names, which must be a rectangle of that boss's sheet. Finally the
 * sheets are built twice into a temporary folder, compared byte for byte, and read back through
 * LagImage so each entry's size, format and pixels match the art.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "formats/LagImage.h"
#include "tools/databuilder/DataBuilder.h"
#include "tools/databuilder/Sheets.h"

namespace databuilder {
namespace {

// One StageSheetArt result serves the whole run, and Find returns pointers into it.
const std::vector<SheetArt>& Sheets() {
    static const std::vector<SheetArt> sheets = StageSheetArt();
    return sheets;
}

// Returns the first sheet with this entry, or nullptr when none has it.
const SheetArt* Find(const std::string& entry) {
    for (const SheetArt& s : Sheets())
        if (s.entry == entry) return &s;
    return nullptr;
}

// Row-major ARGB read with no bounds check; alpha is the top byte.
std::uint32_t At(const kit::Picture& p, int x, int y) { return p.argb[std::size_t(y) * std::size_t(p.width) + std::size_t(x)]; }

TEST(StageSheets, EverySheetIsThereAtLeastItsSizeUnderItsOwnName) {
    const struct {
        const char* entry;
        int w, h;
    } minimum[] = {{"nelet", 360, 480},    {"MapChip_L", 480, 560}, {"MapChip_S", 480, 480},   {"sorvin", 480, 560},
                   {"kedama", 80, 80},     {"yousei", 200, 100},    {"kovvi", 320, 80},        {"istrel", 300, 120},
                   {"istreleffect", 640, 480}, {"jin", 512, 512},   {"yarrset", 480, 80},      {"yarr_effect", 640, 480},
                   {"nuroset", 240, 80},   {"skivset", 560, 160},   {"gorvyset", 720, 80},     {"fennilset", 480, 240}};
    // The sheet count must equal the table's size. With every listed entry found, an unlisted
    // sheet makes this fail.
    EXPECT_EQ(Sheets().size(), std::size(minimum));
    for (const auto& m : minimum) {
        const SheetArt* s = Find(m.entry);
        ASSERT_NE(s, nullptr) << m.entry;
        // The file name follows from the entry, so "jin" must be data/texture/jin.lag.
        EXPECT_EQ(s->file, std::string("data/texture/") + m.entry + ".lag");
        EXPECT_GE(s->picture.width, m.w) << m.entry;
        EXPECT_GE(s->picture.height, m.h) << m.entry;
        EXPECT_EQ(s->picture.argb.size(), std::size_t(s->picture.width) * std::size_t(s->picture.height));
    }
}

// The rectangles that stage play draws from, read off the drawing code's tables.
std::vector<std::pair<std::string, SheetRect>> DrawnRects() {
    std::vector<std::pair<std::string, SheetRect>> r;
    // Each rectangle is paired with its sheet's entry. The label stays empty because only x, y, w
    // and h are compared.
    const auto add = [&](const char* sheet, int x, int y, int w, int h) { r.push_back({sheet, {x, y, w, h, ""}}); };
    // nelet, frame f (0–1), step s (0–2): a 60 × 80 cell at (60s, 80f). The row at y 400 uses x =
    // 180f + 60s, giving 0, 60, 120, 180, 240, 300.
    for (int f = 0; f < 2; ++f)
        for (int s = 0; s < 3; ++s) {
            add("nelet", 60 * s, 80 * f, 60, 80);
            add("nelet", 180 * f + 60 * s, 400, 60, 80);
        }
    for (int s = 0; s < 3; ++s) add("nelet", 60 * s, 160, 60, 80);
    for (int f = 0; f < 2; ++f)
        for (int s = 0; s < 2; ++s) add("nelet", 60 * s, 240 + 80 * f, 60, 80);
    add("nelet", 120, 320, 60, 80);

    // MapChip_L is an 80 × 80 grid, and each row lists only the columns drawn: row y 0 reaches x
    // 400, row y 80 stops at 320.
    for (int i = 0; i < 6; ++i) add("MapChip_L", 80 * i, 0, 80, 80);
    for (int x : {0, 80, 160, 240, 320}) add("MapChip_L", x, 80, 80, 80);
    for (int x : {0, 80, 160, 240, 320, 400}) add("MapChip_L", x, 160, 80, 80);
    for (int x : {0, 80, 160, 240, 320}) add("MapChip_L", x, 240, 80, 80);
    // The comma operator adds both rows, y 320 and y 400, for each x from 0 to 400.
    for (int x = 0; x <= 400; x += 80) add("MapChip_L", x, 320, 80, 80), add("MapChip_L", x, 400, 80, 80);
    for (int x : {0, 80, 160}) add("MapChip_L", x, 480, 80, 80);

    // Row y 0 of the 40 × 40 chips skips x 240.
    for (int x = 0; x <= 440; x += 40)
        if (x != 240) add("MapChip_S", x, 0, 40, 40);
    for (int x : {0, 40, 80, 120, 160, 200, 240, 280, 400, 440}) add("MapChip_S", x, 40, 40, 40);
    // These two small pieces are off the 40 grid. They sit in the gap row y 40 leaves at x
    // 320–399: 360–384 and 388–399.
    add("MapChip_S", 360, 45, 25, 30);
    add("MapChip_S", 388, 45, 12, 15);
    for (int x = 0; x <= 320; x += 40) add("MapChip_S", x, 80, 40, 40);
    for (int x = 0; x <= 280; x += 40) add("MapChip_S", x, 120, 40, 40);
    for (int x = 0; x <= 360; x += 40) add("MapChip_S", x, 160, 40, 40);
    for (int x : {0, 40, 280, 320, 360, 400, 440}) add("MapChip_S", x, 200, 40, 40);
    // A 40 × 80 chip covering (80, 200) and the cell below it; neither row lists x 80 separately.
    add("MapChip_S", 80, 200, 40, 80);
    for (int x : {240, 280, 320, 360, 400, 440}) add("MapChip_S", x, 240, 40, 40);
    for (int x = 0; x <= 400; x += 40) add("MapChip_S", x, 280, 40, 40);
    for (int x = 0; x <= 320; x += 40) add("MapChip_S", x, 320, 40, 40);
    for (int x : {0, 40, 80, 120, 320}) add("MapChip_S", x, 360, 40, 40);
    // A 40 × 160 column spanning y 320–479. Rows y 320 and y 360 stop short of x 360 to leave room
    // for it.
    add("MapChip_S", 360, 320, 40, 160);
    add("MapChip_S", 0, 400, 40, 40);
    add("MapChip_S", 0, 440, 40, 40);
    // Four 80 × 40 frames at x 40, 120, 200 and 280 on y 400, with one 320 × 40 strip beneath
    // spanning x 40–359.
    for (int f = 0; f < 4; ++f) add("MapChip_S", 40 + 80 * f, 400, 80, 40);
    add("MapChip_S", 40, 440, 320, 40);

    for (int x : {0, 80, 160, 240}) add("sorvin", x, 0, 80, 80);
    add("sorvin", 320, 0, 20, 20);
    for (int y : {80, 160})
        for (int x = 0; x <= 400; x += 80) add("sorvin", x, y, 80, 80);
    for (int y : {320, 400})
        for (int x : {0, 80, 160}) add("sorvin", x, y, 80, 80);
    for (int y : {240, 480})
        for (int x : {0, 80}) add("sorvin", x, y, 80, 80);

    for (int x : {0, 40})
        for (int y : {0, 40}) add("kedama", x, y, 40, 40);
    for (int x : {0, 50, 100, 150})
        for (int y : {0, 50}) add("yousei", x, y, 50, 50);
    for (int x : {0, 80, 160, 240}) add("kovvi", x, 0, 80, 80);
    // Three 40 × 80 pieces at x 20, 180 and 260, then 40 × 32 and 32 × 40 pieces on y 80.
    for (int x : {20, 180, 260}) add("istrel", x, 0, 40, 80);
    add("istrel", 80, 80, 40, 32);
    add("istrel", 0, 80, 40, 32);
    add("istrel", 40, 80, 32, 40);
    add("istrel", 120, 80, 32, 40);
    add("istreleffect", 0, 0, 640, 480);
    add("jin", 0, 0, 512, 512);
    for (int x = 0; x <= 400; x += 80) add("yarrset", x, 0, 80, 80);
    add("yarr_effect", 0, 0, 640, 480);
    add("nuroset", 0, 0, 80, 80);
    add("nuroset", 160, 0, 80, 80);
    for (int y : {0, 80})
        for (int x = 0; x <= 480; x += 80) add("skivset", x, y, 80, 80);
    for (int x : {0, 80, 160, 240, 640}) add("gorvyset", x, 0, 80, 80);
    for (int y : {0, 160})
        for (int x : {0, 240, 320, 400}) add("fennilset", x, y, 80, 80);
    add("fennilset", 0, 80, 80, 80);
    add("fennilset", 80, 80, 40, 40);
    add("fennilset", 120, 80, 40, 40);
    return r;
}

TEST(StageSheets, EveryDrawnRectangleIsLabelledAndPainted) {
    for (const auto& drawn : DrawnRects()) {
        const std::string& name = drawn.first;
        const SheetRect& want = drawn.second;
        const SheetArt* s = Find(name);
        ASSERT_NE(s, nullptr) << name;
        // Only an exact match counts as labelled; a larger rectangle containing this one does not.
        const bool labelled = std::any_of(s->rects.begin(), s->rects.end(), [&](const SheetRect& r) {
            return r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h;
        });
        EXPECT_TRUE(labelled) << name << " (" << want.x << "," << want.y << "," << want.w << "," << want.h << ")";
    }
    for (const SheetArt& s : Sheets()) {
        for (const SheetRect& r : s.rects) {
            // Bounds are checked first with ASSERT, so the pixel scan below never reads outside
            // the picture.
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= s.picture.width &&
                        r.y + r.h <= s.picture.height)
                << s.entry << " " << r.label;
            bool painted = false;
            // The scan stops at the first pixel with non-zero alpha; one such pixel is enough.
            for (int y = r.y; y < r.y + r.h && !painted; ++y)
                for (int x = r.x; x < r.x + r.w && !painted; ++x) painted = (At(s.picture, x, y) >> 24) != 0;
            EXPECT_TRUE(painted) << s.entry << " " << r.label << " is empty";
            EXPECT_FALSE(r.label.empty()) << s.entry;
        }
    }
}

// Quads are cut from the sheets exactly, and parts of them (the bridge, the fragments) are
// drawn cut or shifted: nothing may be painted outside the rectangles.
TEST(StageSheets, NothingIsPaintedOutsideTheRectangles) {
    for (const SheetArt& s : Sheets()) {
        int stray = 0;
        for (int y = 0; y < s.picture.height; ++y)
            for (int x = 0; x < s.picture.width; ++x) {
                // Transparent pixels are skipped; each visible pixel must fall inside at least one
                // rectangle.
                if ((At(s.picture, x, y) >> 24) == 0) continue;
                const bool inside = std::any_of(s.rects.begin(), s.rects.end(), [&](const SheetRect& r) {
                    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                });
                // Only the first stray pixel of a sheet is reported, but stray counts them all for
                // the check below.
                if (!inside && stray++ == 0) ADD_FAILURE() << s.entry << " paints (" << x << "," << y << ")";
            }
        EXPECT_EQ(stray, 0) << s.entry;
    }
}

// Frames of an animation, and chips of different states, must look different.
TEST(StageSheets, NoTwoRectanglesOfASheetLookTheSame) {
    for (const SheetArt& s : Sheets()) {
        std::map<std::vector<std::uint32_t>, std::string> seen;
        for (const SheetRect& r : s.rects) {
            // The key starts with w and h, so istrel's 40 × 32 and 32 × 40 pieces, with equal
            // pixel counts, can't collide on shape alone.
            std::vector<std::uint32_t> pixels{std::uint32_t(r.w), std::uint32_t(r.h)};
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) pixels.push_back(At(s.picture, x, y));
            // emplace keeps the first label, so the message names the earlier rectangle this one
            // repeats.
            const auto [it, fresh] = seen.emplace(pixels, r.label);
            EXPECT_TRUE(fresh) << s.entry << ": " << r.label << " looks like " << it->second;
        }
    }
}

// Each boss introduction shows one whole frame of its boss: the cell it names after the
// boss's sheet is a rectangle of that sheet, so it never cuts across two frames.
TEST(StageSheets, EachBossIntroductionShowsOneWholeFrameOfItsBoss) {
    // The scripts are read from the source tree this variable names; without it the test fails
    // here.
    const char* source = std::getenv("SORNEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // Group 1 is the file stem, group 2 the entry, and groups 3–6 the rectangle. Only the first
    // match in each script is checked.
    const std::regex cell("\"(\\w+)\\.lag\", \"(\\w+)\",\\s*rect\\((\\d+), (\\d+), (\\d+), (\\d+)\\)");
    // The expected boss sheet for worlds 1–8, indexed by world - 1; worlds 6 and 8 both use
    // gorvyset.
    const char* const kBosses[] = {"kovvi", "istrel", "yarrset", "nuroset", "skivset", "gorvyset", "fennilset", "gorvyset"};
    for (int world = 1; world <= 8; ++world) {
        const std::filesystem::path path =
            std::filesystem::path(source) / "content/scripts" / ("W" + std::to_string(world) + "BOSS.as");
        // A script that can't be opened reads as empty, and the regex search below then fails with
        // its path.
        std::ifstream in(path, std::ios::binary);
        const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::smatch m;
        ASSERT_TRUE(std::regex_search(script, m, cell)) << path << " names no boss cell";
        // The stem must equal the entry, matching the data/texture/<entry>.lag naming checked
        // earlier.
        EXPECT_EQ(m[1].str(), m[2].str()) << path;
        EXPECT_EQ(m[2].str(), kBosses[world - 1]) << path;
        const SheetArt* sheet = Find(m[2].str());
        ASSERT_NE(sheet, nullptr) << path;
        const int x = std::stoi(m[3]), y = std::stoi(m[4]), w = std::stoi(m[5]), h = std::stoi(m[6]);
        EXPECT_TRUE(std::any_of(sheet->rects.begin(), sheet->rects.end(), [&](const SheetRect& r) {
            return r.x == x && r.y == y && r.w == w && r.h == h;
        })) << path << ": (" << x << "," << y << "," << w << "," << h << ") is not a frame of " << sheet->entry;
    }
}

// Maps each regular file's path relative to root, with forward slashes, to its bytes. Two trees
// compare equal only when names and contents all match.
std::map<std::string, std::vector<char>> FilesUnder(const std::filesystem::path& root) {
    std::map<std::string, std::vector<char>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[std::filesystem::relative(e.path(), root).generic_string()] =
            std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

using BuiltSheets = InTempFolder;

TEST_F(BuiltSheets, ReadBackThroughTheGamesReaderAndRebuildIdentically) {
    Output first(root_ / "one");
    BuildSheets(root_ / "content", first);
    // front() is evaluated only when the assertion fails, which is when Errors() is non-empty.
    ASSERT_TRUE(first.Errors().empty()) << first.Errors().front();
    Output second(root_ / "two");
    BuildSheets(root_ / "content", second);
    // Both builds read the same content folder into separate roots; any difference between the
    // trees fails.
    EXPECT_EQ(FilesUnder(root_ / "one"), FilesUnder(root_ / "two"));

    // LagImage receives the relative s.file paths, so the working directory moves into the first
    // build's root.
    std::filesystem::current_path(root_ / "one");
    for (const SheetArt& s : Sheets()) {
        std::int32_t w = 0, h = 0, format = -1;
        // The first call passes an empty buffer; the returned size must be four bytes per pixel.
        const std::size_t size = LagImage::ReadEntry(s.file, s.entry, &w, &h, {}, &format);
        ASSERT_EQ(size, std::size_t(s.picture.width) * std::size_t(s.picture.height) * 4) << s.file;
        // Packed sheets must read back as format 5, others as format 1.
        EXPECT_EQ(format, s.packed ? 5 : 1) << s.file;
        std::vector<std::uint8_t> bgra(size);
        ASSERT_EQ(LagImage::ReadEntry(s.file, s.entry, &w, &h, bgra, &format), size);
        ASSERT_EQ(w, s.picture.width);
        ASSERT_EQ(h, s.picture.height);
        for (std::size_t i = 0; i < s.picture.argb.size(); ++i) {
            const std::uint32_t argb = s.picture.argb[i];
            // The buffer holds bytes in B, G, R, A order. Reassembled low byte first they form the
            // ARGB word, so 0xFF102030 arrives as 30 20 10 FF.
            const std::uint32_t back = std::uint32_t(bgra[4 * i]) | std::uint32_t(bgra[4 * i + 1]) << 8 |
                                       std::uint32_t(bgra[4 * i + 2]) << 16 | std::uint32_t(bgra[4 * i + 3]) << 24;
            ASSERT_EQ(back, argb) << s.file << " pixel " << i;
        }
        LagImage image;
        // LoadAsDds must return nullptr for every built sheet, packed or not.
        EXPECT_EQ(image.LoadAsDds(s.file, s.entry), nullptr) << s.file;
    }
}

}  // namespace
}  // namespace databuilder
