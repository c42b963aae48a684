// The sample data set, built by the real sornel-data and checked through the game's own
// readers: the data lookup with the game's seven pack slots, LAG sheets as textures, sounds
// through the Ogg decoder, the glyph fonts, the stage loader and the map trailers.
#include <angelscript.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/FileStream.h"
#include "formats/Lzss.h"
#include "formats/PackSlots.h"
#include "formats/ShiftJis.h"
#include "formats/TextConv.h"
#include "formats/mapfile/MapFileIo.h"
#include "kit/render/FontSprite2D.h"
#include "kit/render/Texture.h"
#include "kit/sound/FileStreamSource.h"
#include "kit/sound/OggDecoder.h"
#include "source/adv/ScriptLoader.h"
#include "source/adv/compile/CompileHelper.h"
#include "source/stage/ChangingBlocks.h"
#include "source/stage/DoorsKeysSwitches.h"
#include "source/stage/Map.h"
#include "source/stage/OrdinaryEnemies.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/Sorvin.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/support/DominantHue.h"
#include "tests/tools/databuilder/DataSetBuild.h"

namespace {

namespace fs = std::filesystem;

// The game's slots, as it registers them at start-up.
void RegisterGameSlots() {
    InitPackSlots();
    RegisterPack(0, "data", "data.bin");
    RegisterPack(1, "data\\map", "map.bin");
    RegisterPack(2, "data\\font", "font.bin");
    RegisterPack(3, "data\\texture2", "texture2.bin");
    RegisterPack(4, "data\\sound", "sound.bin");
    RegisterPack(5, "data\\script", "script.bin");
    RegisterPack(6, "data\\texture", "texture.bin");
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file below a folder, relative to it, in name order.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The shared data set with the game's slots over it; the folder is current while it lives.
class DataSet : public ::testing::Test {
protected:
    void SetUp() override {
        const SharedBuild& build = SharedDataSet();
        ASSERT_TRUE(fs::is_directory(build.folder)) << build.run.output;
        root = build.folder;
        current_.emplace(root);
        RegisterGameSlots();
    }
    void TearDown() override {
        ReleasePackSlots();
        current_.reset();
    }

    fs::path root;

private:
    std::optional<CurrentFolder> current_;
};

TEST_F(DataSet, BuildsWithoutErrorsAndShipsAnEmptySaveFolder) {
    EXPECT_EQ(SharedDataSet().run.status, 0) << SharedDataSet().run.output;
    EXPECT_TRUE(fs::is_directory(root / "savedata"));
    EXPECT_TRUE(fs::is_empty(root / "savedata"));
}

TEST(DataSetTool, AnswersHelpAndRefusesWrongUsage) {
    const ToolRun help = RunDataTool("help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("build --content DIR --out DIR [--pack]"), std::string::npos) << help.output;
    for (const char* wrong : {"", "bake", "build --out x", "build --content", "preview out.png"}) {
        const ToolRun run = RunDataTool(wrong);
        EXPECT_EQ(run.status, 2) << wrong << "\n" << run.output;
    }
    const fs::path nowhere = fs::path(::testing::TempDir()) / "no-such-content";
    EXPECT_EQ(RunDataTool("build --content " + nowhere.string() + " --out " + nowhere.string()).status, 1);
}

// Faulty sources fail the build with the file and line of the fault.
TEST(DataSetTool, ReportsFaultySourcesWithTheirLines) {
    const fs::path content = fs::path(::testing::TempDir()) / ("sornel_bad_content_" + std::to_string(::getpid()));
    fs::remove_all(content);
    fs::create_directories(content / "sounds");
    fs::create_directories(content / "scripts");
    std::ofstream(content / "sounds" / "bad.txt") << "sound SNS001\n  notes sine 120 0.3\n  | C5/1 H5/1\n"
                                                  << "sound SNS002\n  tone sine 440\n";
    // The second byte of the katakana "so" in Shift-JIS is a backslash: unsafe in a "..." literal.
    std::ofstream(content / "scripts" / "Bad.as") << "void main()\n{\n    string s = \"\xE3\x82\xBD\";\n}\n";
    const fs::path out = content / "out";
    const ToolRun run = RunDataTool("build --content " + content.string() + " --out " + out.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("bad.txt:3: bad note 'H5/1'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bad.txt:5: too few values for 'tone'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Bad.as:3: a character whose second byte is a backslash"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out / "data/script/Bad.as"));
    fs::remove_all(content);
}

// Two builds from the same sources give the same files, byte for byte, and a third one over
// the second writes nothing. The builds are the test's own, beside no other test's files.
TEST(DataSetTool, BuildsAreDeterministicAndRebuildsTouchNothing) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("sornel_dataset_twice_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const auto build = [&](const char* name) {
        const ToolRun run = RunDataTool("build --content " + ContentFolder().string() + " --out " + (folder / name).string());
        EXPECT_EQ(run.status, 0) << run.output;
        return run.status == 0;
    };
    ASSERT_TRUE(build("first"));
    ASSERT_TRUE(build("second"));

    const std::vector<std::string> files = FilesBelow(folder / "second");
    EXPECT_EQ(files, FilesBelow(folder / "first"));
    EXPECT_TRUE(std::find(files.begin(), files.end(), "data/font/font.lfd") != files.end());
    std::map<std::string, fs::file_time_type> times;
    for (const std::string& file : files) {
        EXPECT_TRUE(ReadAll(folder / "second" / file) == ReadAll(folder / "first" / file)) << file << " differs between two builds";
        times[file] = fs::last_write_time(folder / "second" / file);
    }

    ASSERT_TRUE(build("second"));
    for (const std::string& file : files)
        EXPECT_EQ(fs::last_write_time(folder / "second" / file), times[file]) << file << " was written again";
    fs::remove_all(folder);
}

// The archives hold what the loose folders hold: every name loads to the same bytes from a
// folder that has nothing but the archives.
TEST_F(DataSet, ArchivesLoadTheSameBytesAsTheLooseFiles) {
    const fs::path packsOnly = fs::path(::testing::TempDir()) / ("sornel_packs_" + std::to_string(::getpid()));
    fs::remove_all(packsOnly);
    fs::create_directories(packsOnly);
    for (const char* archive : {"data.bin", "map.bin", "font.bin", "texture2.bin", "sound.bin", "script.bin", "texture.bin"}) {
        ASSERT_TRUE(fs::exists(root / archive)) << archive;
        fs::copy_file(root / archive, packsOnly / archive);
    }
    struct Loose {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Loose> loose;
    for (const char* folder : {"data/font", "data/sound", "data/script", "data/texture"}) {
        for (const std::string& file : FilesBelow(root / folder)) {
            std::vector<std::uint8_t> bytes;
            std::string name = file;
            std::replace(name.begin(), name.end(), '/', '\\');
            ASSERT_TRUE(LoadFile(name, &bytes)) << name;
            loose.push_back({name, std::move(bytes)});
        }
    }
    ASSERT_FALSE(loose.empty());

    ReleasePackSlots();
    CurrentFolder inPacks(packsOnly);
    RegisterGameSlots();
    for (const Loose& file : loose) {
        std::vector<std::uint8_t> packed;
        ASSERT_TRUE(LoadFile(file.name, &packed)) << file.name << " is missing from the archives";
        EXPECT_TRUE(packed == file.bytes) << file.name << " loads differently from its archive";
    }
    ReleasePackSlots();
    fs::remove_all(packsOnly);
}

struct SheetCase {
    const char* file;
    const char* entry;
    int width;
    int height;
};

// Every sheet the scenes and the stage load, at least at the size their rectangles need.
constexpr SheetCase kSheets[] = {
    {"BG.lag", "BG", 1280, 960},           {"ravelholm.lag", "ravelholm", 1280, 960},
    {"ombrisk.lag", "ombrisk", 1280, 960}, {"kawa.lag", "kawa", 1280, 960},
    {"wendle.lag", "wendle", 1280, 960},   {"tosyokan.lag", "tosyokan", 1280, 960},
    {"jinja.lag", "jinja", 1280, 960},     {"final.lag", "final", 1280, 960},
    {"mizuumi.lag", "mizuumi", 1280, 960}, {"wendboss.lag", "wendboss", 1280, 960},
    {"finalboss.lag", "finalboss", 1280, 960}, {"yoruBG.lag", "BG", 1280, 960},
    {"window2.lag", "window2", 812, 100},  {"Msubmenu.lag", "Msubmenu", 640, 225},
    {"StageEffect.lag", "StageEffect", 481, 917}, {"black.lag", "black", 1, 1},
    {"tassik.lag", "tassik", 64, 128},     {"nelet.lag", "nelet", 360, 480},
    {"kedama.lag", "kedama", 80, 80},      {"MapChip_L.lag", "MapChip_L", 480, 560},
    {"MapChip_S.lag", "MapChip_S", 480, 480}, {"sorvin.lag", "sorvin", 480, 560},
    {"yousei.lag", "yousei", 200, 100},    {"kovvi.lag", "kovvi", 320, 80},
    {"istrel.lag", "istrel", 300, 120},    {"istreleffect.lag", "istreleffect", 640, 480},
    {"jin.lag", "jin", 512, 512},          {"yarrset.lag", "yarrset", 480, 80},
    {"yarr_effect.lag", "yarr_effect", 640, 480}, {"nuroset.lag", "nuroset", 240, 80},
    {"skivset.lag", "skivset", 560, 160},  {"gorvyset.lag", "gorvyset", 720, 80},
    {"fennilset.lag", "fennilset", 480, 240}, {"Title.lag", "Title", 2048, 1024},
    {"tembrisk.lag", "tembrisk", 640, 480}, {"result/result.lag", "result", 1024, 1024},
    {"stageselect_1.lag", "stageselect_1", 640, 707}, {"stageselect_2.lag", "stageselect_2", 640, 707},
    {"stageselect_3.lag", "stageselect_3", 640, 707}, {"stageselect_4.lag", "stageselect_4", 640, 707},
    {"stageselect_5.lag", "stageselect_5", 640, 707}, {"stageselect_6.lag", "stageselect_6", 640, 707},
    {"stageselect_7.lag", "stageselect_7", 640, 707}, {"stageselect_8.lag", "stageselect_8", 640, 707},
    {"stageselect.lag", "stageselect", 970, 707}, {"StageSelect_Parts.lag", "StSl_Parts", 406, 75},
    {"submenu.lag", "submenu", 360, 300},
};

TEST_F(DataSet, EverySheetOpensAsATextureAtItsSize) {
    for (const SheetCase& sheet : kSheets) {
        CTexture* texture = CTexture::CreateFromLAG(sheet.file, sheet.entry, 0);
        ASSERT_NE(texture, nullptr) << sheet.file << " / " << sheet.entry;
        EXPECT_GE(texture->Width(), sheet.width) << sheet.file;
        EXPECT_GE(texture->Height(), sheet.height) << sheet.file;
        const std::uint32_t* pixels = texture->Pixels();
        const std::size_t count = std::size_t(texture->Width()) * std::size_t(texture->Height());
        EXPECT_TRUE(std::any_of(pixels, pixels + count, [](std::uint32_t p) { return (p >> 24) != 0; }))
            << sheet.file << " is blank";
        CTexture::Release(texture);
    }
    // The pause menu's black sheet is sampled at its first texel, opaque black.
    CTexture* black = CTexture::CreateFromLAG("black.lag", "black", 0);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->Pixels()[0], 0xFF000000u);
    CTexture::Release(black);
}

struct Decoded {
    int rate = 0;
    std::vector<std::int16_t> frames;  // stereo pairs, as the decoder gives them
};

std::optional<Decoded> DecodeSound(const std::string& name) {
    FileStream* stream = OpenStream(name);
    if (!stream) return std::nullopt;
    auto decoder = kit::sound::OggDecoder::Open(std::make_unique<kit::sound::FileStreamSource>(stream));
    if (!decoder) return std::nullopt;
    Decoded sound{decoder->Rate(), {}};
    std::vector<std::int16_t> chunk(2 * 4096);
    while (const int got = decoder->Read(chunk.data(), 4096)) sound.frames.insert(sound.frames.end(), chunk.begin(), chunk.begin() + 2 * got);
    return sound;
}

enum class Play { Once, Loop, Music };

struct SoundCase {
    const char* name;
    Play play;
};

// The in-stage effects and music, the title's and the stage select's sounds.
constexpr SoundCase kSounds[] = {
    {"SNS006.ogg", Play::Once}, {"SNS007.ogg", Play::Once}, {"SNS008.ogg", Play::Once},
    {"SNS009.ogg", Play::Once}, {"SNS010.ogg", Play::Once}, {"SNS011.ogg", Play::Once},
    {"SNS013.ogg", Play::Once}, {"SNS016.ogg", Play::Loop}, {"SNS018.ogg", Play::Once},
    {"SNS019.ogg", Play::Once}, {"SNS020.ogg", Play::Once}, {"SNS021.ogg", Play::Once},
    {"SNS022.ogg", Play::Loop}, {"SNS023.ogg", Play::Once}, {"SNS024.ogg", Play::Once},
    {"SNS025.ogg", Play::Once}, {"SNS031.ogg", Play::Once}, {"SNS033.ogg", Play::Once},
    {"SNS037.ogg", Play::Once}, {"SNS038.ogg", Play::Once}, {"SNS041.ogg", Play::Once},
    {"SNS042.ogg", Play::Once}, {"SNS043.ogg", Play::Once}, {"SNS044.ogg", Play::Once},
    {"SNS045.ogg", Play::Once}, {"SNS046.ogg", Play::Once}, {"SNS047.ogg", Play::Once},
    {"SNS048.ogg", Play::Once}, {"SNS049.ogg", Play::Once}, {"SNS050.ogg", Play::Loop},
    {"SNS051.ogg", Play::Once}, {"SNBE01.ogg", Play::Once}, {"SNBW01.ogg", Play::Music},
    {"SNBW02.ogg", Play::Music}, {"SNBW03.ogg", Play::Music}, {"SNBW04.ogg", Play::Music},
    {"SNBB01.ogg", Play::Music}, {"SNBB02.ogg", Play::Music}, {"SNBS01.ogg", Play::Music},
    {"SNS001.ogg", Play::Once}, {"SNS014.ogg", Play::Once}, {"SNS002.ogg", Play::Once},
    {"SNS003.ogg", Play::Once},
};

TEST_F(DataSet, EverySoundDecodesAndEveryLoopJoinsWithoutAClick) {
    for (const SoundCase& sound : kSounds) {
        const auto decoded = DecodeSound(sound.name);
        ASSERT_TRUE(decoded) << sound.name << " does not open as an Ogg Vorbis stream";
        const std::size_t frames = decoded->frames.size() / 2;
        ASSERT_GT(frames, 0u) << sound.name;
        const double seconds = double(frames) / decoded->rate;
        if (sound.play == Play::Music) {
            EXPECT_GE(seconds, 8.0) << sound.name;
            EXPECT_LE(seconds, 20.0) << sound.name;
        } else {
            EXPECT_LE(seconds, 3.0) << sound.name << " is long for an effect";
        }
        const auto peak = std::max_element(decoded->frames.begin(), decoded->frames.end(),
                                           [](int a, int b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*peak), 3000) << sound.name << " is nearly silent";
        if (sound.play != Play::Once) {
            // Played in a loop, the last frame leads into the first with a step no larger than
            // the sound's own steps between neighbouring frames (a saw tone has a large one in
            // every period; a click is a step the sound never makes elsewhere).
            int largestStep = 0;
            for (std::size_t i = 2; i < 2 * frames; i += 2)
                largestStep = std::max(largestStep, std::abs(int(decoded->frames[i]) - int(decoded->frames[i - 2])));
            const int join = std::abs(int(decoded->frames[0]) - int(decoded->frames[2 * frames - 2]));
            EXPECT_LE(join, largestStep + 300) << sound.name << " clicks where it loops";
        }
    }
}

// Every character of a Shift-JIS text (tabs and line breaks move the pen and need none).
std::set<std::uint16_t> CharactersOf(std::string_view text) {
    std::set<std::uint16_t> codes;
    while (!text.empty()) {
        std::uint16_t code = 0;
        text.remove_prefix(std::size_t(SjisNextChar(text, &code)));
        if (code > 0x20) codes.insert(code);
    }
    return codes;
}

std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

// A script's string literals, "..." and """...""", in order (comments skipped).
std::vector<std::string> ScriptLiteralList(std::string_view script) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < script.size();) {
        std::uint16_t code = 0;
        const std::size_t length = std::size_t(SjisNextChar(script.substr(i), &code));
        if (script.substr(i).starts_with("//")) {
            i = script.find('\n', i);
        } else if (script.substr(i).starts_with("\"\"\"")) {
            const std::size_t end = script.find("\"\"\"", i + 3);
            texts.emplace_back(script.substr(i + 3, end - (i + 3)));
            i = end == std::string_view::npos ? end : end + 3;
        } else if (code == '"') {
            std::size_t end = i + 1;
            while (end < script.size() && script[end] != '"') end += script[end] == '\\' ? 2 : std::size_t(SjisNextChar(script.substr(end), &code));
            texts.emplace_back(script.substr(i + 1, std::min(end, script.size()) - (i + 1)));
            i = end + 1;
        } else {
            i += length;
        }
    }
    return texts;
}

// The texts of a script's string literals, one after another.
std::string ScriptLiterals(std::string_view script) {
    std::string texts;
    for (const std::string& text : ScriptLiteralList(script)) texts += text;
    return texts;
}

// The story scripts of the data set, as the game reads them (Shift-JIS, unpacked).
std::vector<std::pair<std::string, std::string>> StoryScripts(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> scripts;
    for (const std::string& file : FilesBelow(root / "data/script")) {
        std::vector<std::uint8_t> bytes;
        if (LoadFile(file, &bytes)) scripts.emplace_back(file, std::string(bytes.begin(), bytes.end()));
        else ADD_FAILURE() << file << " does not load";
    }
    return scripts;
}

// Each character has a glyph whose cell lies on a loaded sheet and shows something there.
void ExpectGlyphs(const CFontSprite2D& font, const std::set<std::uint16_t>& codes, const std::string& what) {
    for (std::uint16_t code : codes) {
        const GlyphRecord* glyph = font.GlyphOfCode(code);
        ASSERT_NE(glyph, nullptr) << what << ": no glyph for Shift-JIS code 0x" << std::hex << code;
        const CTexture* sheet = font.Sheet(glyph->sheet);
        ASSERT_NE(sheet, nullptr) << what << ": the sheet of 0x" << std::hex << code << " did not load";
        ASSERT_LE(glyph->right, sheet->Width());
        ASSERT_LE(glyph->bottom, sheet->Height());
        bool inked = false;
        for (int y = glyph->top; y < glyph->bottom; ++y)
            for (int x = glyph->left; x < glyph->right; ++x)
                inked = inked || (sheet->Pixels()[std::size_t(y) * std::size_t(sheet->Width()) + std::size_t(x)] >> 24) != 0;
        EXPECT_TRUE(inked) << what << ": the glyph of 0x" << std::hex << code << " is empty";
    }
}

TEST_F(DataSet, FontsCoverEveryTextTheScenesAndSampleTextsDraw) {
    CFontSprite2D* font = CFontSprite2D::CreateFromFile("font.lfd", ".tga", 1, 1024, 0, 14);
    ASSERT_NE(font, nullptr);
    // Every printable ASCII character, the low underscore included, and the stage select's star
    // line (its heading and every ratio it can show).
    std::set<std::uint16_t> codes;
    for (std::uint16_t c = 0x21; c < 0x7F; ++c) codes.insert(c);
    for (const char* text : {"☆Ｇｅｔ：", "０／１", "１／２", "２／３", "３／４", "４／５", "５／５"}) codes.merge(CharactersOf(Sjis(text)));
    ExpectGlyphs(*font, codes, "font.lfd, fixed texts");

    std::set<std::uint16_t> texts;
    for (const char* folder : {"data/mainmap", "data/bossmap", "editmap"})
        for (const std::string& file : FilesBelow(root / folder))
            if (const auto trailer = mapfile::ReadMapTrailer((root / folder / file).string())) texts.merge(CharactersOf(trailer->text));
    for (const auto& [file, script] : StoryScripts(root)) {
        texts.merge(CharactersOf(ScriptLiterals(script)));
    }
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](std::uint16_t c) { return c > 0xFF; }))
        << "the sample texts hold no Shift-JIS character at all";
    ExpectGlyphs(*font, texts, "font.lfd, map and script texts");
    CFontSprite2D::Release(font);

    CFontSprite2D* big = CFontSprite2D::CreateFromFile("bigfont.lfd", ".tga", 1, 1024, 0, 14);
    ASSERT_NE(big, nullptr);
    ExpectGlyphs(*big, CharactersOf("0123456789-"), "bigfont.lfd");
    CFontSprite2D::Release(big);
}

TEST_F(DataSet, EveryStoryScriptLoadsAsShiftJisWithAMain) {
    const char* names[] = {"Opening.as", "W1BOSS.as", "W2BOSS.as", "W3BOSS.as", "W4BOSS.as", "W5BOSS.as",
                           "W6BOSS.as", "W7BOSS.as", "W8BOSS.as", "W1Clear.as", "W2Clear.as", "W3Clear.as",
                           "W4Clear.as", "W5Clear.as", "W6Clear.as", "W7Clear.as", "W8Clear.as", "Staffroll.as"};
    int packed = 0;
    for (const char* name : names) {
        // The script host reads the stream as stored and unpacks an "LZSS" container itself.
        UniqueStream stream(OpenStream(name));
        ASSERT_TRUE(stream) << name;
        std::vector<std::uint8_t> bytes(std::size_t(StreamSize(stream.get())));
        ASSERT_EQ(ReadStream(stream.get(), std::uint32_t(bytes.size()), bytes.data()), bytes.size());
        if (IsLzssContainer(bytes)) ++packed;
        ASSERT_TRUE(UnpackIfLzss(bytes)) << name;
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_TRUE(SjisToUtf8Exact(text)) << name << " is not Shift-JIS";
        EXPECT_NE(text.find("void main()"), std::string::npos) << name;
    }
    EXPECT_GE(packed, 1) << "no script exercises the LZSS container";
}

// The scripts name each picture by its file and entry, as two literals one after the other
// ("yoruBG.lag", "BG"); every such pair is an entry of a sheet of the data set. A wrong entry
// would only show as a message of the file layer and a scene without that picture.
TEST_F(DataSet, EveryPictureAStoryScriptAsksForIsAnEntryOfItsFile) {
    std::set<std::pair<std::string, std::string>> pictures;
    for (const auto& [file, script] : StoryScripts(root)) {
        const std::vector<std::string> literals = ScriptLiteralList(script);
        for (std::size_t i = 0; i < literals.size(); ++i) {
            const std::string& text = literals[i];
            if (text.size() < 4 || !std::equal(text.end() - 4, text.end(), ".lag", [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == b;
                }))
                continue;
            ASSERT_LT(i + 1, literals.size()) << file << ": no entry after " << text;
            pictures.emplace(text, literals[i + 1]);
        }
    }
    // The backdrops, the characters, the bosses and the curtain at least.
    EXPECT_GE(pictures.size(), 20u);
    for (const auto& [file, entry] : pictures) {
        CTexture* texture = CTexture::CreateFromLAG(file.c_str(), entry.c_str(), 0);
        EXPECT_NE(texture, nullptr) << file << " has no entry \"" << entry << "\"";
        if (texture) CTexture::Release(texture);
    }
}

// Each story script builds in the game's own script host, includes and packed file included.
TEST_F(DataSet, EveryStoryScriptBuildsInTheScriptHost) {
    // The scene's texts are tried first by this build's compile helper.
    adv::CompileHelper::ProgramPath = SORNEL_COMPILE_HELPER;
    {
        adv::CScriptLoader probe;
        ASSERT_NE(probe.Engine(), nullptr);
        if (!probe.Engine()->GetTypeInfoByName("font_sprite") || !probe.Engine()->GetTypeInfoByName("rect"))
            GTEST_SKIP() << "the script host does not offer the text and sprite types yet";
    }
    for (const char* name : {"Opening.as", "W1BOSS.as", "W2BOSS.as", "W3BOSS.as", "W4BOSS.as", "W5BOSS.as",
                             "W6BOSS.as", "W7BOSS.as", "W8BOSS.as", "W1Clear.as", "W2Clear.as", "W3Clear.as",
                             "W4Clear.as", "W5Clear.as", "W6Clear.as", "W7Clear.as", "W8Clear.as", "Staffroll.as"}) {
        adv::CScriptLoader host;
        ASSERT_NE(host.Engine(), nullptr);
        ASSERT_EQ(host.LoadScript(name), 0) << name;
        EXPECT_GE(host.Build(), 0) << name << " does not build";
        EXPECT_NE(host.Engine()->GetModule(nullptr)->GetFunctionByDecl("void main()"), nullptr) << name;
    }
}

// The stage loader, run on the data set's maps.
class DataSetMaps : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        probeFolder_ = fs::current_path();
        const SharedBuild& build = SharedDataSet();
        ASSERT_TRUE(fs::is_directory(build.folder)) << build.run.output;
        root = build.folder;
    }

    // Whether the loader makes anything of a code alone on a layer: a body, a boss, or a
    // change to the player (the start, switch and poison settings).
    bool LoaderKnows(stagetest::Layer layer, int code) {
        const std::string probe = (probeFolder_ / "probe.bin").string();
        stagetest::MapBuilder().Cell(layer, 2, 3, code).Write(probe);
        scene.bossFlags.clear();
        LoadStage(probe);
        const CPlayer fresh{};
        const CPlayer& player = *GameWorld::player;
        return !GameWorld::objects.empty() || !GameWorld::enemies.empty() || !scene.bossFlags.empty() ||
               player.x != fresh.x || player.y != fresh.y || player.poison != fresh.poison ||
               player.switchFlags != fresh.switchFlags;
    }

    // Every map of the set by its path below the program folder.
    std::vector<std::string> Maps() const {
        std::vector<std::string> maps;
        for (const char* folder : {"data/mainmap", "data/bossmap", "editmap"})
            for (const std::string& file : FilesBelow(root / folder))
                if (file.ends_with(".bin")) maps.push_back(std::string(folder) + "/" + file);
        return maps;
    }

    fs::path root;

private:
    fs::path probeFolder_;
};

TEST_F(DataSetMaps, TheSetHoldsTheStoryBossAndLessonMaps) {
    for (int world = 1; world <= 8; ++world)
        for (int stage = 1; stage <= 8; ++stage) {
            const std::string name = std::to_string(world) + "-" + std::to_string(stage) + ".bin";
            EXPECT_TRUE(fs::is_regular_file(root / "data/mainmap" / name)) << name;
        }
    EXPECT_EQ(FilesBelow(root / "data/mainmap").size(), 64u);
    for (const char* boss : {"pellun", "vek", "yarr", "tarnel", "skiv", "gorvy", "fennil", "LastBattle"}) {
        const fs::path path = root / "data/bossmap" / (std::string(boss) + ".bin");
        ASSERT_TRUE(fs::is_regular_file(path)) << boss;
        // The records screen drops a prefix of 8 bytes from a boss map's name (14 for the final
        // battle's), so the name must go on after it.
        const auto trailer = mapfile::ReadMapTrailer(path.string());
        ASSERT_TRUE(trailer) << boss;
        const std::size_t prefix = std::string_view(boss) == "LastBattle" ? 14 : 8;
        EXPECT_GT(mapfile::StageName(trailer->text).size(), prefix) << boss << ": '" << trailer->text << "'";
    }
    EXPECT_TRUE(fs::is_regular_file(root / "data/bossmap/kovvi.dat"));
    EXPECT_TRUE(fs::is_regular_file(root / "data/bossmap/knife.dat"));
    EXPECT_GE(FilesBelow(root / "editmap").size(), 9u);
}

TEST_F(DataSetMaps, EveryMapLoadsWithAStartAGoalItsStarsAndOnlyKnownCells) {
    std::map<stagetest::Layer, std::set<int>> known;
    const stagetest::Layer layers[] = {stagetest::Layer::Large, stagetest::Layer::Block, stagetest::Layer::Object};
    for (stagetest::Layer layer : layers)
        for (int code = 1; code < 512; ++code)
            if (LoaderKnows(layer, code)) known[layer].insert(code);

    CurrentFolder inRoot(root);
    const std::vector<std::string> maps = Maps();
    ASSERT_FALSE(maps.empty()) << "the data set has no maps";
    std::map<stagetest::Layer, std::set<int>> used;
    for (const std::string& path : maps) {
        SCOPED_TRACE(path);
        const auto map = mapfile::ReadMapFile(path);
        ASSERT_TRUE(map) << "does not read as a map";
        const auto trailer = mapfile::ReadMapTrailer(path);
        ASSERT_TRUE(trailer) << "has no valid trailer";
        const std::pair<stagetest::Layer, const std::vector<mapfile::CellCode>*> cells[] = {
            {stagetest::Layer::Large, &map->largeLayer}, {stagetest::Layer::Block, &map->blockLayer},
            {stagetest::Layer::Object, &map->objectLayer}};
        for (const auto& [layer, codes] : cells)
            for (mapfile::CellCode code : *codes) {
                if (code == 0) continue;
                EXPECT_TRUE(known[layer].contains(code)) << "unknown cell code " << code;
                used[layer].insert(code);
            }
        const auto starts = std::count_if(map->objectLayer.begin(), map->objectLayer.end(),
                                          [](mapfile::CellCode c) { return c == 11 || c == 12; });
        EXPECT_EQ(starts, 1) << "needs exactly one player start";

        scene.bossFlags.clear();
        LoadStage(path);
        ASSERT_TRUE(GameWorld::player);
        EXPECT_EQ(stagetest::ObjectsOf<CStarObj>().size(), std::size_t(trailer->starCount))
            << "the trailer's star count differs from its star cells";
        EXPECT_EQ(GameWorld::player->starTotal, trailer->starCount);
        const bool goal = !stagetest::ObjectsOf<CNormalGoal>().empty() || !stagetest::EnemiesOf<CSorvinObj>().empty() ||
                          !scene.bossFlags.empty();
        EXPECT_TRUE(goal) << "has no goal, Sorvin or boss";
    }
    for (stagetest::Layer layer : layers)
        for (int code : known[layer])
            EXPECT_TRUE(used[layer].contains(code)) << "no map uses cell code " << code << " of layer " << int(layer);
}

// Lesson and free mode show a stage's name on its panel in two lines of 12 bytes each; a name
// must fit, or break between two words with the second line starting flush.
TEST_F(DataSetMaps, PanelNamesBreakBetweenWords) {
    for (const char* folder : {"data/mainmap", "editmap"})
        for (const std::string& file : FilesBelow(root / folder)) {
            if (!file.ends_with(".bin")) continue;
            const auto trailer = mapfile::ReadMapTrailer((root / folder / file).string());
            ASSERT_TRUE(trailer) << folder << "/" << file;
            std::string name(mapfile::StageName(trailer->text));
            if (name.ends_with('\r')) name.pop_back();
            if (name.size() <= 12) continue;
            EXPECT_TRUE(name.size() <= 24 && name[11] == ' ' && name[12] != ' ')
                << folder << "/" << file << ": '" << name.substr(0, 12) << "|" << name.substr(12) << "'";
        }
}

// What the stage draws for keys, doors, switches and switch blocks, cut from the built sheets
// where the game's own objects cut them, shows the colour of the panel's key icon of the same
// colour number, and the icons are red, yellow and blue, as the stage names call them; the
// fourth switch colour, which no key has, looks like none of them, and neither do the click
// and timed blocks, nor any part of a timed block (its bar of time left is white).
TEST_F(DataSetMaps, KeysDoorsAndSwitchesShowThePanelsKeyColours) {
    const std::string probe = (fs::current_path() / "colours.bin").string();
    stagetest::MapBuilder map;
    for (int c = 0; c < 3; ++c)
        map.Cell(stagetest::Layer::Large, 2 * c, 0, 61 + c).Cell(stagetest::Layer::Object, c, 3, 1 + c);
    for (int c = 0; c < 4; ++c)
        map.Cell(stagetest::Layer::Block, c, 5, 112 + 2 * c).Cell(stagetest::Layer::Block, c, 7, 122 + c);
    // Click blocks of both variants and timed blocks that start on, large and small.
    for (const auto& [column, code] : {std::pair{0, 11}, {2, 15}, {4, 35}})
        map.Cell(stagetest::Layer::Large, column, 9, code);
    for (const auto& [column, code] : {std::pair{6, 13}, {7, 16}, {8, 38}}) map.Cell(stagetest::Layer::Block, column, 9, code);
    map.Write(probe);
    LoadStage(probe);

    // Each piece drawn, by its colour number, in both states of the switch flags.
    struct Piece {
        std::string what;
        int colour;
        stagetest::RecordingCanvas::Quad quad;
    };
    std::vector<Piece> pieces;
    for (std::uint8_t flag : {0, 1}) {
        GameWorld::player->switchFlags.fill(flag);
        for (const auto& object : GameWorld::objects) {
            std::string what;
            if (dynamic_cast<CDoor*>(object.get())) what = "door";
            if (dynamic_cast<CKeyObj*>(object.get())) what = "key";
            if (dynamic_cast<COnOffSwitch*>(object.get())) what = "switch";
            if (dynamic_cast<COnOffSwitchBlock*>(object.get())) {
                what = "switch block";
                object->state = flag;
            }
            if (dynamic_cast<CClickBlock_B*>(object.get()) || dynamic_cast<CClickBlock_S*>(object.get())) {
                what = "click block";
                object->state = 1;  // switched on, in its own colour
            }
            if (dynamic_cast<CTimeBlock_B*>(object.get()) || dynamic_cast<CTimeBlock_S*>(object.get()))
                what = "timed block";
            if (what.empty()) continue;
            stagetest::RecordingCanvas canvas;
            object->Draw();
            // Keys, doors and switches by their colour number; the blocks have none.
            const int colour = what == "click block" || what == "timed block" ? -1 : object->GetVariant();
            for (const auto& quad : canvas.quads) pieces.push_back({what, colour, quad});
        }
    }
    ASSERT_EQ(pieces.size(), 2u * (3 + 3 + 4 + 4 + 6));

    CurrentFolder inRoot(root);
    RegisterGameSlots();
    const auto hueOf = [](CTexture* sheet, const StageRect& r) {
        return testsupport::DominantHue(sheet->Pixels(), sheet->Width(), sheet->Height(), int(r.x), int(r.y), int(r.w),
                                        int(r.h));
    };
    CTexture* panel = CTexture::CreateFromLAG("window2.lag", "window2", 0);
    CTexture* large = CTexture::CreateFromLAG("MapChip_L.lag", "MapChip_L", 0);
    CTexture* small = CTexture::CreateFromLAG("MapChip_S.lag", "MapChip_S", 0);
    ASSERT_TRUE(panel && large && small);
    // Each key count stands right-aligned at 541, 585 and 629 under its key icon.
    std::vector<int> icons;
    for (int c = 0; c < 3; ++c) {
        const auto hue = hueOf(panel, {float(503 + 44 * c), 12.0f, 36.0f, 28.0f});
        ASSERT_TRUE(hue) << "the panel's key icon " << c << " has no colour";
        icons.push_back(*hue);
    }
    // Red, yellow and blue, in that order.
    constexpr int kNamedHues[3] = {0, 50, 225};
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(testsupport::HueDistance(icons[std::size_t(c)], kNamedHues[c]), 20)
            << "key icon " << c << " (hue " << icons[std::size_t(c)] << ") is not the colour its stages name";
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GE(testsupport::HueDistance(icons[a], icons[b]), 40) << "key icons " << a << " and " << b;
    // The fourth switch colour, which the timed blocks must not take either.
    std::optional<int> fourthSwitch;
    for (const Piece& piece : pieces) {
        const auto hue = hueOf(piece.quad.sheet == StageSheet::ChipsLarge ? large : small, piece.quad.src);
        ASSERT_TRUE(hue) << piece.what << " " << piece.colour << " has no colour";
        if (piece.colour >= 0 && piece.colour < 3) {
            EXPECT_LE(testsupport::HueDistance(*hue, icons[std::size_t(piece.colour)]), 20)
                << piece.what << " " << piece.colour << " (hue " << *hue << ") against its key icon (hue "
                << icons[std::size_t(piece.colour)] << ")";
            continue;
        }
        if (piece.colour == 3 && piece.what == "switch") fourthSwitch = hue;
        const std::string what = piece.what + (piece.colour < 0 ? "" : " " + std::to_string(piece.colour));
        for (int c = 0; c < 3; ++c)
            EXPECT_GE(testsupport::HueDistance(*hue, icons[std::size_t(c)]), 40)
                << what << " (hue " << *hue << ") looks like key colour " << c << " (hue " << icons[std::size_t(c)] << ")";
    }
    ASSERT_TRUE(fourthSwitch);
    for (const Piece& piece : pieces)
        if (piece.what == "timed block") {
            CTexture* sheet = piece.quad.sheet == StageSheet::ChipsLarge ? large : small;
            const auto hue = hueOf(sheet, piece.quad.src);
            EXPECT_GE(testsupport::HueDistance(*hue, *fourthSwitch), 40)
                << "the timed block (hue " << *hue << ") looks like switch colour 3 (hue " << *fourthSwitch << ")";
            // No part of it, its bar of time left included, takes a key's colour, however small.
            const StageRect& r = piece.quad.src;
            const auto counts = testsupport::HueCounts(sheet->Pixels(), sheet->Width(), sheet->Height(), int(r.x),
                                                       int(r.y), int(r.w), int(r.h));
            for (std::size_t step = 0; step < counts.size(); ++step)
                for (int c = 0; c < 3 && counts[step] > 0; ++c)
                    EXPECT_GE(testsupport::HueDistance(testsupport::HueOfStep(step), icons[std::size_t(c)]), 40)
                        << "the " << r.w << "-pixel timed block has " << counts[step] << " pixels of hue "
                        << testsupport::HueOfStep(step) << ", like key colour " << c << " (hue "
                        << icons[std::size_t(c)] << ")";
        }
    for (CTexture* sheet : {panel, large, small}) CTexture::Release(sheet);
    ReleasePackSlots();
}

}  // namespace
