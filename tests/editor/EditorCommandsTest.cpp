// The commands behind the keys and the menu, with a fake window shell that records what it
// is asked and answers the file dialogs from a script.
#include "editor/src/EditorCommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>

#include "EditorTestSupport.h"

namespace editor {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Stands in for the window shell. Each shell call appends a short name to log, and ErrorBox
// messages go to errors. Both file dialogs take their answers from the front of answers, so a test
// can script a run of dialogs and then check the exact order of calls.
class FakeUi : public EditorUi {
public:
    void ShowPalette(PaletteId id) override { log.push_back(id == PaletteId::kChips40 ? "palette40" : "palette80"); }
    void ShowDialog(DialogId id) override {
        // The table is indexed by the DialogId's integer value, so it relies on the enum listing
        // the size, doll, comment and config dialogs in that order.
        static const char* const kNames[] = {"size", "doll", "comment", "config"};
        log.push_back(kNames[static_cast<int>(id)]);
    }
    void Quit() override { log.push_back("quit"); }
    void ErrorBox(const std::string& message) override { errors.push_back(message); }
    // Records the path it was asked about and answers with replace, so a test can decline a
    // replacement and then check that the file was left as it was.
    bool ConfirmOverwrite(const std::string& path) override {
        log.push_back("confirm " + path);
        return replace;
    }
    std::optional<std::string> ChooseOpenFile(const FileDialogTexts& texts, const std::string& preset) override {
        return Choose("open", texts, preset);
    }
    std::optional<std::string> ChooseSaveFile(const FileDialogTexts& texts, const std::string& preset) override {
        return Choose("save", texts, preset);
    }

    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::deque<std::optional<std::string>> answers;  // the file dialogs' choices, in turn
    bool replace = true;
    // The preset path each file dialog was opened with, in order of opening; tests read back() for
    // the latest one.
    std::vector<std::string> presets;

private:
    // Shared by both file dialogs. It logs which dialog opened, checks that every dialog offers
    // the bin extension, keeps the preset, then pops the next scripted answer. With no answers
    // left it returns nullopt, the same as a cancelled dialog.
    std::optional<std::string> Choose(const std::string& what, const FileDialogTexts& texts, const std::string& preset) {
        log.push_back(what + " dialog");
        EXPECT_EQ(texts.defaultExtension, "bin");
        presets.push_back(preset);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Each test gets a fresh document, a fake shell, commands bound to both, and its own scratch
// folder. commands is declared after doc and ui, so it is built after the two objects it refers
// to.
struct CommandsTest : ::testing::Test {
    MapDocument doc;
    FakeUi ui;
    EditorCommands commands{doc, ui};
    TempDir dir;
};

// Checks the pure mapping tables: the command each key and modifier state yields, and the command
// each menu id yields. Some cases must yield kNone: key 78 without Ctrl, key 79 with Shift only,
// key 83 with Shift only, and menu id 40005.
TEST(EditorCommandKeys, EveryKeyAndMenuIdHasItsCommand) {
    const struct {
        int key;
        bool ctrl, shift;
        Command command;
    } keyCases[] = {
        {27, false, false, Command::kQuit},         {37, false, false, Command::kScrollLeft},
        {38, false, false, Command::kScrollUp},     {39, false, false, Command::kScrollRight},
        {40, false, false, Command::kScrollDown},   {78, true, false, Command::kNewMap},
        {78, false, false, Command::kNone},         {79, true, false, Command::kOpen},
        {79, false, true, Command::kNone},          {83, true, false, Command::kSave},
        {83, true, true, Command::kSaveAs},         {83, false, true, Command::kNone},
        {112, false, false, Command::kShowPalette40}, {113, false, false, Command::kShowPalette80},
        {114, false, false, Command::kSizeDialog},  {115, false, false, Command::kDollDialog},
        {116, false, false, Command::kNone},        {118, false, false, Command::kNone},
        {119, false, false, Command::kClearMap},    {120, false, false, Command::kCommentDialog},
        {121, false, false, Command::kConfigDialog}, {122, false, false, Command::kNone},
        {65, true, false, Command::kNone},          {13, false, false, Command::kNone},
    };
    // The message prints the key, then ctrl and shift run together as digits, so Ctrl+Shift on 83
    // reads "83 10" or "83 11".
    for (const auto& c : keyCases) {
        EXPECT_EQ(CommandForKey(c.key, c.ctrl, c.shift), c.command) << c.key << " " << c.ctrl << c.shift;
    }
    const std::pair<int, Command> menuCases[] = {
        {40001, Command::kOpen},          {40002, Command::kSaveAs},        {40003, Command::kSave},
        {40004, Command::kQuit},          {40008, Command::kShowPalette40}, {40010, Command::kSizeDialog},
        {40011, Command::kShowPalette80}, {40013, Command::kClearMap},      {40015, Command::kNewMap},
        {40017, Command::kDollDialog},    {40020, Command::kCommentDialog}, {40022, Command::kConfigDialog},
        {40005, Command::kNone},
    };
    for (const auto& [id, command] : menuCases) EXPECT_EQ(CommandForMenu(id), command) << id;
}

// HandleKey returns true only for a key that maps to a command. Key 65 returns false and leaves no
// trace in the log, so the log holds exactly the three commands that ran, in order.
TEST_F(CommandsTest, KeysReachTheShellAndTheDocument) {
    EXPECT_TRUE(commands.HandleKey(112, false, false));
    EXPECT_TRUE(commands.HandleKey(114, false, false));
    EXPECT_TRUE(commands.HandleKey(27, false, false));
    EXPECT_FALSE(commands.HandleKey(65, false, false));
    EXPECT_EQ(ui.log, (std::vector<std::string>{"palette40", "size", "quit"}));

    // Resizing first gives the map room to scroll; one scroll-right then moves the view's first
    // column from 0 to 1.
    ASSERT_TRUE(doc.ResizeMap(720, 480));
    commands.HandleKey(39, false, false);
    EXPECT_EQ(doc.ScrollColumn(), 1);
    // The put lands in the view's top-left cell, which is now column 1, and the test reads that
    // cell as index 1 of the large layer. Menu 40013 (kClearMap) must reset it to 0.
    ASSERT_TRUE(doc.PutChip(5, 5));
    commands.HandleMenu(40013);
    EXPECT_EQ(doc.Layer(kLargeLayer)[1].value, 0) << "cleared";
}

// Save As with an answer that has no extension writes to that name plus ".bin" and makes it the
// document's file name. A later Ctrl+S writes to the same file without any dialog, so the log
// holds a single "save dialog".
TEST_F(CommandsTest, SaveWritesTheCurrentFileAndSaveAsNamesIt) {
    const std::string path = dir / "stage.bin";
    ui.answers = {dir / "stage"};  // the default extension is added
    commands.HandleKey(83, true, true);
    EXPECT_EQ(doc.FileName(), path);
    EXPECT_EQ(ReadAll(path).size(), 2418u);
    EXPECT_TRUE(ui.errors.empty());

    // Changing a cell before the second save proves that Ctrl+S really rewrote the file, rather
    // than the bytes coming from the first save.
    ASSERT_TRUE(doc.PutChip(5, 5));
    commands.HandleKey(83, true, false);  // Ctrl+S: no dialog, the same file
    EXPECT_EQ(ui.log, (std::vector<std::string>{"save dialog"}));
    EXPECT_EQ(test::Int32At(ReadAll(path), 12), 1) << "the first large cell";
}

// With no file named yet, Save (menu 40003) writes under the default name in the process's working
// folder without opening a dialog, which is why the log stays empty.
TEST_F(CommandsTest, SaveWithoutANameWritesTheDefaultFileInTheCurrentFolder) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    commands.HandleMenu(40003);
    // The working folder is restored before anything is checked, so the following tests run in the
    // folder they started in.
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadAll(dir / "そるねるマップ").size(), 2418u);
    EXPECT_TRUE(ui.log.empty());
}

// The first Save As picks an existing file and the shell declines to replace it, so the file keeps
// its seven bytes and the document keeps its default name. The second Save As is cancelled and
// asks nothing. Only with replace set to true does the same choice overwrite the file and rename
// the document.
TEST_F(CommandsTest, SaveAsAsksBeforeReplacingAndCancelChangesNothing) {
    const std::string path = dir / "old.bin";
    WriteAll(path, std::string("keep me"));
    ui.replace = false;
    ui.answers = {path, std::nullopt};
    commands.Run(Command::kSaveAs);
    commands.Run(Command::kSaveAs);
    EXPECT_EQ(ReadAll(path).size(), 7u);
    EXPECT_EQ(doc.FileName(), "そるねるマップ");
    // The order shows that the confirm follows its dialog and that a cancelled dialog leads to no
    // confirm.
    EXPECT_EQ(ui.log, (std::vector<std::string>{"save dialog", "confirm " + path, "save dialog"}));

    ui.replace = true;
    ui.answers = {path};
    commands.Run(Command::kSaveAs);
    EXPECT_EQ(ReadAll(path).size(), 2418u);
    EXPECT_EQ(doc.FileName(), path);
}

// Saving into a folder that does not exist must fail without side effects. The name and caption
// stay on the default, exactly one error is shown and it contains the chosen path, and no file is
// created.
TEST_F(CommandsTest, AFailedSaveKeepsNameAndFileAndSaysWhy) {
    const std::string blocked = dir / "no-such-folder/stage.bin";
    ui.answers = {blocked};
    commands.Run(Command::kSaveAs);
    EXPECT_EQ(doc.FileName(), "そるねるマップ");
    EXPECT_EQ(doc.CaptionUtf8(), "そるねるエディタ [そるねるマップ]");
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find(blocked), std::string::npos) << ui.errors[0];
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

// The first save creates real.bin, whose mode is then narrowed to 0600, and a symlink to it is
// chosen for the second save. That save must go through the link to the target, leave link.bin a
// symlink, and keep the target's mode at 0600.
TEST_F(CommandsTest, SavesKeepPermissionsAndWriteThroughALink) {
    const std::string target = dir / "real.bin";
    const std::string link = dir / "link.bin";
    ui.answers = {target};
    commands.Run(Command::kSaveAs);
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    std::filesystem::create_symlink(target, link);
    ui.answers = {link};
    commands.Run(Command::kSaveAs);
    ASSERT_TRUE(ui.errors.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The process's umask for one scope.
class UmaskFor {
public:
    // umask returns the mask it replaces; the constructor keeps it so the destructor can restore
    // it. Copying is deleted so the restore happens once.
    explicit UmaskFor(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskFor() { ::umask(previous_); }
    UmaskFor(const UmaskFor&) = delete;
    UmaskFor& operator=(const UmaskFor&) = delete;

private:
    mode_t previous_;
};

// Returns the permission bits of path, or 0 when stat fails, so a missing file shows up as a wrong
// mode instead of stopping the test.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// A new map file gets the mode the user's umask gives new files; saving over a file keeps
// its mode whatever the umask.
TEST_F(CommandsTest, NewMapFilesFollowTheUmask) {
    // Each expected new-file mode is 0666 with the mask's bits removed, e.g. 0666 & ~027 = 0640.
    // After a chmod to 0604, a plain Save over the file must leave 0604.
    const struct {
        mode_t mask, mode;
    } cases[] = {{077, 0600}, {027, 0640}, {002, 0664}};
    for (const auto& c : cases) {
        // The guard lives inside the loop body, so each case restores the old mask before the next
        // case sets its own.
        const UmaskFor umask(c.mask);
        const std::string path = dir / ("umask" + std::to_string(c.mask) + ".bin");
        ui.answers = {path};
        commands.Run(Command::kSaveAs);
        EXPECT_EQ(ModeOf(path), c.mode) << "umask " << std::oct << c.mask;
        ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
        commands.Run(Command::kSave);
        EXPECT_EQ(ModeOf(path), 0604u) << "an existing file keeps its mode";
    }
    EXPECT_TRUE(ui.errors.empty());
}

// A missing file and a file that is not a map each fail to open with one error, and the cancelled
// third dialog shows none. The snapshot taken after the first save proves that none of the three
// changed the document. The first error carries the system's message for a missing file, and the
// second names the file.
TEST_F(CommandsTest, AFailedOpenKeepsTheDocumentAndSaysWhy) {
    const std::string good = dir / "good.bin";
    ui.answers = {good};
    commands.Run(Command::kSaveAs);
    const auto before = test::DocumentState::Of(doc);

    const std::string garbage = dir / "garbage.bin";
    WriteAll(garbage, std::string("not a map"));
    ui.answers = {dir / "missing.bin", garbage, std::nullopt};
    commands.HandleKey(79, true, false);
    commands.HandleKey(79, true, false);
    commands.HandleKey(79, true, false);  // cancelled
    EXPECT_EQ(test::DocumentState::Of(doc), before);
    ASSERT_EQ(ui.errors.size(), 2u);
    EXPECT_NE(ui.errors[0].find("ファイルまたはフォルダがありません"), std::string::npos) << ui.errors[0];
    EXPECT_NE(ui.errors[1].find("garbage.bin"), std::string::npos) << ui.errors[1];
    EXPECT_EQ(ui.presets.back(), good) << "the dialog starts at the current file";
}

// Only what a map's layout needs is read: a file claiming more is refused at once with its
// box, and of a long stage text only the part the editor keeps is read. The files are holes.
TEST_F(CommandsTest, HugeFilesAreReadOnlyAsFarAsAMapNeeds) {
    doc.ApplyCommentDialog(std::string(255, 'b'));
    const std::string longText = dir / "long-text.bin";
    ASSERT_TRUE(doc.SaveMapAs(longText));
    {
        auto bytes = ReadAll(longText);
        test::PutInt32At(bytes, 2372, 200 << 20);  // the text length: 200 MiB
        WriteAll(longText, bytes);
        // Extending the file fills it with zero bytes up to the length the patched header claims,
        // so 200 MiB of text really follow offset 2376.
        std::filesystem::resize_file(longText, 2376 + (std::uintmax_t{200} << 20));
    }
    ASSERT_TRUE(doc.SaveMapAs(dir / "kept.bin"));
    const auto before = test::DocumentState::Of(doc);

    const std::string huge = dir / "huge.bin";
    const std::string hugeText = dir / "huge.txt";
    WriteAll(huge, std::string());
    // A 6 GiB file of zero bytes must be refused, with an error that names the file.
    std::filesystem::resize_file(huge, std::uintmax_t{6} << 30);
    // A whole text map padded with blanks: only its size can refuse it.
    std::string textMap = "640 480";
    for (int i = 0; i < 3 * 192; ++i) textMap += i == 0 ? " 1" : " 0";
    textMap += " 320 240\n";
    // Padding one byte past kMaxTextMapBytes leaves the map's numbers valid, so size is the only
    // reason it can be refused; the error must mention "16 MiB".
    textMap.resize(kMaxTextMapBytes + 1, ' ');
    WriteAll(hugeText, textMap);
    ui.answers = {huge, hugeText};
    commands.Run(Command::kOpen);
    commands.Run(Command::kOpen);
    EXPECT_EQ(test::DocumentState::Of(doc), before);
    ASSERT_EQ(ui.errors.size(), 2u);
    EXPECT_NE(ui.errors[0].find("huge.bin"), std::string::npos) << ui.errors[0];
    EXPECT_NE(ui.errors[1].find("16 MiB"), std::string::npos) << ui.errors[1];

    // Opening the long-text file adds no error, and the comment reads back as the 255 saved
    // characters plus one NUL, not the 200 MiB the header claims.
    ui.answers = {longText};
    commands.Run(Command::kOpen);
    EXPECT_EQ(ui.errors.size(), 2u);
    EXPECT_EQ(doc.FileName(), longText);
    EXPECT_EQ(doc.Comment(), std::string(255, 'b') + '\0');

    // The same text map at the most bytes allowed opens.
    textMap.resize(kMaxTextMapBytes);
    const std::string fullText = dir / "full.txt";
    WriteAll(fullText, textMap);
    ui.answers = {fullText};
    commands.Run(Command::kOpen);
    // The error count staying at 2 shows the limit is inclusive: a file of exactly
    // kMaxTextMapBytes opens.
    EXPECT_EQ(ui.errors.size(), 2u);
    EXPECT_EQ(doc.FileName(), fullText);
}

// Opening a text map makes its path the file name, but no save may write binary bytes over it.
// Ctrl+S opens the save dialog preset to the same stem with .bin, and choosing the text map's own
// path is refused with an error. Only the .bin choice is written, and the text file's size never
// changes.
TEST_F(CommandsTest, SaveAfterOpeningATextMapNeverOverwritesIt) {
    std::string text = "640 480";
    for (int i = 0; i < 3 * 192; ++i) text += i == 0 ? " 1" : " 0";
    text += " 320 240\n";
    const std::string path = dir / "map.txt";
    WriteAll(path, text);
    ui.answers = {path};
    commands.Run(Command::kOpen);
    ASSERT_EQ(doc.FileName(), path);
    ASSERT_TRUE(ui.errors.empty());

    // Save goes through the save dialog, which offers the binary name.
    ui.answers = {std::nullopt};
    commands.HandleKey(83, true, false);
    EXPECT_EQ(ui.presets.back(), dir / "map.bin");
    EXPECT_EQ(ReadAll(path).size(), text.size());

    // A name that opening would read as a text map is refused.
    ui.answers = {path};
    commands.Run(Command::kSave);
    EXPECT_EQ(ReadAll(path).size(), text.size());
    EXPECT_EQ(ui.errors.size(), 1u);

    ui.answers = {dir / "map.bin"};
    commands.Run(Command::kSave);
    EXPECT_EQ(doc.FileName(), dir / "map.bin");
    EXPECT_EQ(test::Int32At(ReadAll(dir / "map.bin"), 12), 1) << "a binary map of the text map's cells";
    EXPECT_EQ(ReadAll(path).size(), text.size());
}

// A new map started with key 78 plus Ctrl, after a Save As, returns the file name to the default.
TEST_F(CommandsTest, NewMapRestoresTheDefaultName) {
    ui.answers = {dir / "a.bin"};
    commands.Run(Command::kSaveAs);
    commands.HandleKey(78, true, false);
    EXPECT_EQ(doc.FileName(), "そるねるマップ");
}

}  // namespace
}  // namespace editor
