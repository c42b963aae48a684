// The editor as a user drives it: keys, clicks and its dialogs under a virtual X server, the
// map it saves, and what its view shows. The outer test starts this program again inside
// xvfb-run, where the Session tests do the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/src/MapDocument.h"
#include "editor/src/SheetFiles.h"
#include "formats/mapfile/MapFileIo.h"
#include "kit/render/Picture.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/XWindows.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kEditor = SORNEL_EDITOR_BINARY;
const std::string kMapName = "そるねるマップ";

// A shell command's standard output (first line), or "" when it fails.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        if (::pclose(pipe) != 0) return "";
    }
    const std::size_t end = out.find('\n');
    return end == std::string::npos ? out : out.substr(0, end);
}

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes.at(offset + std::size_t(i));
    return std::int32_t(v);
}

class EditorSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("SORNEL_EDITOR_UNDER_XVFB")) GTEST_SKIP() << "runs inside EditorProgram.UnderXvfb";
        folder_ = e2e::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        previous_ = fs::current_path();
        fs::current_path(folder_);  // the editor saves an unnamed map into its current folder
        // X and font libraries keep allocations to the end that LeakSanitizer cannot place.
        editor_ = e2e::Start({kEditor}, {{"ASAN_OPTIONS", "detect_leaks=0"}});
        main_ = Window("sornel-editor");
        ASSERT_FALSE(main_.empty()) << e2e::ReadFile(editor_.stderrPath);
    }

    void TearDown() override {
        if (editor_.pid > 0 && !ended_) e2e::Wait(editor_, 1ms);  // kills it
        if (!previous_.empty()) fs::current_path(previous_);
    }

    // The first shown window of this class, waiting for it.
    std::string Window(const std::string& xclass) {
        return Shell("timeout 20 xdotool search --sync --onlyvisible --class " + xclass);
    }

    void Keys(const std::string& window, const std::string& keys) {
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window + " key --delay 30 " + keys).c_str()), 0);
    }

    void Click(const std::string& window, int x, int y, int button = 1) {
        ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + window + " " + std::to_string(x) + " " +
                               std::to_string(y) + " click " + std::to_string(button))
                                  .c_str()),
                  0);
    }

    // Saves with Ctrl+S and reads the file back once it has been rewritten.
    std::vector<std::uint8_t> SaveAndRead() {
        const fs::path path = fs::path(folder_) / kMapName;
        std::error_code ec;
        fs::remove(path, ec);
        Keys(main_, "ctrl+s");
        for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(50ms);
        return mapfile::ReadFileBytes(path.string()).value_or(std::vector<std::uint8_t>{});
    }

    // A shown window of the editor that is none of `known`, waiting for it ("" when none comes).
    std::string NewWindow(const std::vector<std::string>& known) {
        for (int i = 0; i < 100; ++i) {
            std::istringstream windows(Shell("xdotool search --onlyvisible --class sornel-editor | tr '\\n' ' '"));
            for (std::string window; windows >> window;)
                if (std::find(known.begin(), known.end(), window) == known.end()) return window;
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    // The main window's caption once it holds `part` (or as it is after a while).
    std::string CaptionOnceItHas(const std::string& part) {
        std::string caption;
        for (int i = 0; i < 100 && caption.find(part) == std::string::npos; ++i) {
            std::this_thread::sleep_for(100ms);
            caption = Shell("xdotool getwindowname " + main_);
        }
        return caption;
    }

    void ExpectQuitBy(const std::string& window) {
        Keys(window, "Escape");
        ended_ = true;
        EXPECT_EQ(e2e::Wait(editor_, 20s), std::optional<int>(0)) << e2e::ReadFile(editor_.stderrPath);
    }

    std::string folder_;
    fs::path previous_;
    e2e::Child editor_;
    std::string main_;
    bool ended_ = false;
};

// The menu bar is this tall; the view lies below it.
constexpr int kViewTop = 25;

// Where the doll's start lies in a saved 640 x 480 map: after the header and three layers.
constexpr std::size_t kDollOffset = 12 + 3 * 4 * 192;

TEST_F(EditorSession, ResizesThroughTheSizeDialogPutsAChipAndSavesIt) {
    Keys(main_, "F3");
    const std::string dialog = Window("sornel-dialog");
    ASSERT_FALSE(dialog.empty());
    Keys(dialog, "ctrl+a 1 0 0 0 Tab ctrl+a 5 0 0");
    Click(dialog, 59, 108);  // OK
    const auto resized = SaveAndRead();
    ASSERT_GE(resized.size(), 12u);
    EXPECT_EQ(Int32At(resized, 4), 1000);
    EXPECT_EQ(Int32At(resized, 8), 480);

    // The first 80-pixel chip is chosen at start: a left click puts it into cell (1, 1).
    Click(main_, 60, kViewTop + 60);
    const auto painted = SaveAndRead();
    ASSERT_GE(painted.size(), 12u + 4 * 300);
    EXPECT_EQ(Int32At(painted, 12 + 4 * (25 + 1)), 1);
    EXPECT_EQ(Int32At(painted, 12 + 4 * std::size_t{25 + 2}), 0);

    // The view shows the chip as its sheet holds it, and the map's red left edge.
    const std::string shot = folder_ + "/view.png";
    ASSERT_EQ(std::system(("import -window " + main_ + " png:" + shot).c_str()), 0);
    const auto picture = kit::DecodePicture(mapfile::ReadFileBytes(shot).value_or(std::vector<std::uint8_t>{}));
    ASSERT_TRUE(picture.has_value());
    const auto at = [&](int x, int y) { return picture->argb[std::size_t(y) * std::size_t(picture->width) + std::size_t(x)] & 0xFFFFFF; };
    const auto sheet = editor::LoadSurfaceFile(std::string(SORNEL_EDITOR_FOLDER) + "/" + editor::kLargeSheetFile, 0);
    ASSERT_TRUE(sheet.has_value());
    editor::Surface one(1, 1);
    one.SetPixel(0, 0, sheet->Pixel(30, 50));
    const auto rgb = one.ToRgb24();
    EXPECT_EQ(at(40 + 30, kViewTop + 40 + 50), std::uint32_t(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
    EXPECT_EQ(at(1, kViewTop + 200), 0xFF0000u);

    ExpectQuitBy(main_);
}

// Clicking the doll dialog's "not set" box changes only the box: the position typed before
// it is what OK stores.
TEST_F(EditorSession, TheDollDialogKeepsATypedPositionWhenItsBoxIsClicked) {
    Keys(main_, "F4");
    const std::string dialog = Window("sornel-dialog");
    ASSERT_FALSE(dialog.empty());
    Keys(dialog, "ctrl+a 1 0 0 Tab ctrl+a 2 0 0");
    Click(dialog, 20, 98);   // the box, checked at start
    Click(dialog, 89, 140);  // OK
    const auto saved = SaveAndRead();
    ASSERT_GE(saved.size(), kDollOffset + 8);
    EXPECT_EQ(Int32At(saved, kDollOffset), 100);
    EXPECT_EQ(Int32At(saved, kDollOffset + 4), 200);
    ExpectQuitBy(main_);
}

// Ctrl+O shows the toolkit's own chooser in the current folder: its first view lists the
// binary maps beside the text maps, and a double click on one opens it.
TEST_F(EditorSession, OpensABinaryMapThroughTheFileChooser) {
    editor::MapDocument made;
    made.ApplyConfigDialog("77", "200", "3", "4");
    const std::string map = folder_ + "/rv1.bin";
    ASSERT_TRUE(made.SaveMap(map));
    const auto original = mapfile::ReadFileBytes(map);
    ASSERT_TRUE(original.has_value());
    std::ofstream(folder_ + "/t1.txt") << "640 480\n";
    std::ofstream(folder_ + "/notes.dat") << "not a map\n";

    Keys(main_, "ctrl+o");
    const std::string chooser = NewWindow({main_});
    ASSERT_FALSE(chooser.empty()) << "no file chooser";
    // Its list starts at (14, 50) with rows 16 pixels high: "../", then the files in order.
    ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + chooser + " 40 73 click --repeat 2 --delay 80 1").c_str()),
              0);
    EXPECT_EQ(CaptionOnceItHas("rv1.bin"), "そるねるエディタ [" + map + "]");

    // Saved under the name it was opened by (a save puts a new file in its place), the map
    // is the same bytes.
    const auto inode = [&] {
        struct stat info {};
        return ::stat(map.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode();
    Keys(main_, "ctrl+s");
    for (int i = 0; i < 100 && inode() == before; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_NE(inode(), before) << "not saved";
    EXPECT_EQ(mapfile::ReadFileBytes(map), original);
    ExpectQuitBy(main_);
}

// Save As starts where the open map lies: Enter in the chooser offers that same file, so the
// editor asks before replacing it, writes it there and keeps its caption.
TEST_F(EditorSession, SaveAsOffersTheOpenMapInItsOwnFolder) {
    fs::create_directory(folder_ + "/editmap");
    const std::string map = folder_ + "/editmap/probe1.bin";
    ASSERT_TRUE(editor::MapDocument().SaveMap(map));

    // Open it through the chooser: into the folder, then the map (each the first entry after "../").
    Keys(main_, "ctrl+o");
    const std::string opener = NewWindow({main_});
    ASSERT_FALSE(opener.empty()) << "no file chooser";
    for (const char* entry : {"editmap/", "probe1.bin"}) {
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + opener + " 40 73 click --repeat 2 --delay 80 1").c_str()),
                  0) << entry;
    }
    const std::string caption = "そるねるエディタ [" + map + "]";
    ASSERT_EQ(CaptionOnceItHas("probe1.bin"), caption);

    const auto inode = [&] {
        struct stat info {};
        return ::stat(map.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode();
    Keys(main_, "ctrl+shift+s");
    const std::string saver = NewWindow({main_, opener});
    ASSERT_FALSE(saver.empty()) << "no file chooser";
    Keys(saver, "Return");
    const std::string question = NewWindow({main_, opener, saver});
    ASSERT_FALSE(question.empty()) << "no question before replacing " << map;
    Keys(question, "Return");  // yes
    for (int i = 0; i < 100 && inode() == before; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_NE(inode(), before) << "not saved";
    EXPECT_FALSE(fs::exists(folder_ + "/probe1.bin"));
    EXPECT_EQ(Shell("xdotool getwindowname " + main_), caption);
    ExpectQuitBy(main_);
}

TEST_F(EditorSession, PalettesHideByTheirCloseBoxAndEscQuitsFromThem) {
    const std::string palette = Window("sornel-palette");
    ASSERT_FALSE(palette.empty());
    const auto visiblePalettes = [&] {
        return Shell("timeout 5 sh -c 'xdotool search --onlyvisible --class sornel-palette | wc -l'");
    };
    ASSERT_EQ(visiblePalettes(), "2");
    e2e::XWindows x;
    ASSERT_TRUE(x.Connected());
    x.Close(std::stoull(palette));
    for (int i = 0; i < 50 && visiblePalettes() != "1"; ++i) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(visiblePalettes(), "1");
    Keys(main_, "F1 F2");
    for (int i = 0; i < 50 && visiblePalettes() != "2"; ++i) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(visiblePalettes(), "2");

    // Esc in a dialog only cancels it.
    Keys(main_, "F9");
    const std::string dialog = Window("sornel-dialog");
    ASSERT_FALSE(dialog.empty());
    Keys(dialog, "Escape");
    EXPECT_EQ(Shell("timeout 5 sh -c 'while xdotool search --onlyvisible --class sornel-dialog; do sleep 0.1; done'"),
              "");
    EXPECT_EQ(e2e::Wait(editor_, 300ms), std::nullopt) << "the editor is still running";

    editor_ = e2e::Start({kEditor}, {{"ASAN_OPTIONS", "detect_leaks=0"}});
    const std::string again = Window("sornel-palette");
    ASSERT_FALSE(again.empty());
    ExpectQuitBy(again);
}

// Without its pictures the editor cannot build its palettes: it says so in an "ERROR" box
// and ends once the box is closed.
TEST(EditorSessionWithoutPictures, SaysWhyAndEnds) {
    if (!std::getenv("SORNEL_EDITOR_UNDER_XVFB")) GTEST_SKIP() << "runs inside EditorProgram.UnderXvfb";
    const std::string folder = e2e::FreshFolder("editor-without-pictures");
    const std::string copy = folder + "/sornel-editor";
    fs::copy_file(kEditor, copy);
    fs::permissions(copy, fs::perms::owner_all);
    e2e::Child editor = e2e::Start({copy}, {{"ASAN_OPTIONS", "detect_leaks=0"}});
    const std::string box = Shell("timeout 20 xdotool search --sync --onlyvisible --name '^ERROR$'");
    ASSERT_FALSE(box.empty()) << e2e::ReadFile(editor.stderrPath);
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + box + " key Return").c_str()), 0);
    EXPECT_EQ(e2e::Wait(editor, 20s), std::optional<int>(1)) << e2e::ReadFile(editor.stderrPath);
    EXPECT_EQ(e2e::ReadFile(editor.stdoutPath).find("file load ok"), std::string::npos);
}

TEST(EditorProgram, UnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                    "command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    e2e::Child inner = e2e::Start({"/usr/bin/env", "xvfb-run", "-a", "-s", "-noreset -screen 0 1280x1024x24", self,
                                   "--gtest_filter=EditorSession*"},
                                  {{"SORNEL_EDITOR_UNDER_XVFB", "1"}});
    const auto status = e2e::Wait(inner, 240s);
    const std::string out = e2e::ReadFile(inner.stdoutPath) + e2e::ReadFile(inner.stderrPath);
    ASSERT_TRUE(status.has_value()) << out;
    EXPECT_EQ(*status, 0) << out;
    // Every session test ran: none was skipped for want of the display.
    EXPECT_NE(out.find("[  PASSED  ]"), std::string::npos) << out;
    EXPECT_EQ(out.find("[  SKIPPED ]"), std::string::npos) << out;
}

}  // namespace
