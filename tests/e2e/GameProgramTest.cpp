// The real game program, started as a player or a test script would start it.

#include "Process.h"
#include "ScratchProgramFolder.h"
#include "XWindows.h"
#include "kit/InstanceLock.h"
#include "kit/render/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Path of the game binary, fixed by the build through SORNEL_GAME_BINARY.
const std::string kGame = SORNEL_GAME_BINARY;
// The title scene's caption; the headless runs log it in captions.txt and the windowed run waits
// for a window with this name.
const std::string kCaption = "Sorvin and Nelet V1.11b -Title-";
const std::string kFirstRoute = std::string(SORNEL_MAP_SOURCES) + "/mainmap/1-1.route";
// The text the game writes to standard error when refusing to start because the folder is already
// held; the lock tests search stderr for it.
const std::string kRefused = "２重起動は許可されてません";

// Counts only .png files directly in dir, so captions.txt, frames.txt and the quad lists in the
// capture folder are not counted.
int CountFrames(const std::string& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png") ++n;
    return n;
}

TEST(GameProgram, HeadlessRunPresentsTheAskedFramesWithoutADisplay) {
    const std::string root = e2e::FreshFolder("game-headless");
    const std::string capture = root + "/capture";
    e2e::Child game =
        e2e::Start({kGame, "--headless", "--frames", "60", "--root", root, "--capture", capture}, e2e::kNoDisplay);
    // Wait gives no value when the time runs out, so a hung run fails here before status is
    // dereferenced.
    const auto status = e2e::Wait(game, 120s);
    ASSERT_TRUE(status.has_value()) << e2e::ReadFile(game.stderrPath);
    EXPECT_EQ(*status, 0) << e2e::ReadFile(game.stderrPath);
    // One picture per frame asked for: --frames 60 gives exactly 60 files.
    EXPECT_EQ(CountFrames(capture), 60);
    // The window's name, then the title scene's own caption.
    EXPECT_EQ(e2e::ReadFile(capture + "/captions.txt"), "0 " + kCaption + "\n1 " + kCaption + "\n");
}

TEST(GameProgram, CapturedFramesCanListTheirQuads) {
    const std::string root = e2e::ScratchProgramFolder(fs::path(kGame).parent_path().string(), "game-quads");
    const std::string capture = root + "/capture";
    e2e::Child game = e2e::Start({kGame, "--headless", "--root", root, "--stage", "data/mainmap/1-1.bin", "--frames",
                                  "60", "--capture", capture, "--capture-every", "30", "--capture-quads"},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 120s);
    ASSERT_TRUE(status.has_value()) << e2e::ReadFile(game.stderrPath);
    EXPECT_EQ(*status, 0) << e2e::ReadFile(game.stderrPath);
    // With --capture-every 30, frame 29 gets no quad list; the first list is at frame 30.
    EXPECT_FALSE(fs::exists(capture + "/frame-000029.txt"));
    // Each list holds the quads of its own frame only: Nelet once.
    for (const char* frame : {"/frame-000030.txt", "/frame-000060.txt"}) {
        std::istringstream lines(e2e::ReadFile(capture + frame));
        int nelet = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("data\\texture\\nelet.lag[nelet] dst ", 0) == 0) ++nelet;
        EXPECT_EQ(nelet, 1) << frame;
    }
}

TEST(GameProgram, WithoutPixelsTheRunDrawsTheSameQuadsButKeepsNoPicture) {
    const std::string game = fs::path(kGame).parent_path().string();
    std::string captions[2], quads[2];
    // Index 0 is the --no-pixels run and index 1 the normal run; captions and quads are stored
    // under the same index for comparing afterwards.
    for (int pixels = 0; pixels < 2; ++pixels) {
        const std::string root = e2e::ScratchProgramFolder(game, pixels ? "game-pixels" : "game-no-pixels");
        const std::string capture = root + "/capture";
        // Both runs play stage 1-1 for 120 frames with the same input, capturing only frame 120
        // and its quad list.
        std::vector<std::string> args = {kGame,      "--headless", "--root",  root,        "--stage",   "data/mainmap/1-1.bin",
                                         "--frames", "120",        "--input", kFirstRoute, "--capture", capture,
                                         "--capture-every", "120", "--capture-quads"};
        if (!pixels) args.push_back("--no-pixels");
        e2e::Child run = e2e::Start(args, e2e::kNoDisplay);
        const auto status = e2e::Wait(run, 120s);
        ASSERT_TRUE(status.has_value()) << e2e::ReadFile(run.stderrPath);
        EXPECT_EQ(*status, 0) << e2e::ReadFile(run.stderrPath);
        captions[pixels] = e2e::ReadFile(capture + "/captions.txt");
        quads[pixels] = e2e::ReadFile(capture + "/frame-000120.txt");
        // frames.txt, the file of frame hashes, is written only by the run that keeps pixels.
        EXPECT_EQ(fs::exists(capture + "/frames.txt"), bool(pixels)) << "blank frames are not hashed";
        if (!pixels) {
            EXPECT_FALSE(fs::exists(capture + "/frame-000120.png")) << "blank frames are not written";
            continue;
        }
        const std::string png = e2e::ReadFile(capture + "/frame-000120.png");
        const auto picture = kit::DecodePicture(std::vector<std::uint8_t>(png.begin(), png.end()));
        ASSERT_TRUE(picture.has_value());
        // The picture is not one flat colour: at least one pixel differs from the first, so
        // something was drawn.
        EXPECT_FALSE(std::all_of(picture->argb.begin(), picture->argb.end(),
                                 [&](std::uint32_t p) { return p == picture->argb.front(); }));
    }
    EXPECT_EQ(captions[0], captions[1]);
    // Checked so that the equality below cannot pass on two empty lists.
    EXPECT_FALSE(quads[1].empty());
    EXPECT_EQ(quads[0], quads[1]);
}

TEST(GameProgram, AnInputScriptCanCloseTheWindow) {
    const std::string root = e2e::FreshFolder("game-close");
    const std::string capture = root + "/capture";
    {
        std::ofstream script(root + "/input.txt");
        // The first line shows that a line starting with # is accepted as a comment; the close is
        // in frame 10.
        script << "# closes the window in the eleventh frame\n10 close\n";
    }
    e2e::Child game = e2e::Start(
        {kGame, "--headless", "--root", root, "--input", root + "/input.txt", "--capture", capture}, e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 120s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << e2e::ReadFile(game.stderrPath);
    // The close at frame 10 leaves ten presented frames.
    EXPECT_EQ(CountFrames(capture), 10) << "the frame that finds the window closed presents nothing";
}

TEST(GameProgram, RefusesBadOptionsAndBadScripts) {
    const std::string root = e2e::FreshFolder("game-options");
    {
        std::ofstream script(root + "/bad.txt");
        // move is given one number here where the other scripts give it two, which makes this a
        // malformed script.
        script << "1 move 1\n";
    }
    const std::vector<std::vector<std::string>> cases = {
        {kGame, "--frames", "0"},
        {kGame, "--frames"},
        {kGame, "--unknown"},
        {kGame, "--input", root + "/bad.txt"},  // scripts belong to the headless kit
        {kGame, "--headless", "--input", root + "/bad.txt"},
        {kGame, "--headless", "--input", root + "/missing.txt"},
    };
    for (const auto& argv : cases) {
        // The last argument names the case in any failure message.
        SCOPED_TRACE(argv.back());
        e2e::Child game = e2e::Start(argv, e2e::kNoDisplay);
        // Every one of these starts must end with exit status 2.
        EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(2));
    }
}

TEST(GameProgram, RefusesInputItCannotUseWithAMessage) {
    const std::string root = e2e::FreshFolder("game-bad-input");
    // A folder whose name looks like a script file, so the input check must look at what it is,
    // not at its name.
    fs::create_directories(root + "/folder.txt");
    {
        std::ofstream(root + "/huge.txt") << "";
    }
    // The size is one byte over 16 MiB: 16 << 20 is 16777216, plus 1 is 16777217.
    fs::resize_file(root + "/huge.txt", (16u << 20) + 1);
    {
        // A regular file at the place where --capture would need a folder, so root/file/frames
        // cannot be created.
        std::ofstream(root + "/file") << "a file, not a folder";
    }
    const struct {
        std::vector<std::string> argv;
        std::string message;
    } cases[] = {
        {{kGame, "--headless", "--input", root + "/folder.txt"}, "not a regular file"},
        {{kGame, "--headless", "--input", root + "/huge.txt"}, "larger than 16 MiB"},
        {{kGame, "--headless", "--frames", "1", "--capture", root + "/file/frames"}, "cannot write frames"},
        {{kGame, "--headless", "--no-such-option"}, "unknown option --no-such-option"},
        {{kGame, "--headless", "--frames", "1", "--capture-every", "5"}, "--capture-every needs --capture"},
        {{kGame, "--headless", "--frames", "1", "--capture", root + "/capture", "--capture-every", "0"},
         "--capture-every: a whole number from 1 to 1000000, not \"0\""},
        // A map that is not there would play as an empty stage.
        {{kGame, "--headless", "--frames", "1", "--root", root, "--stage", "data/mainmap/zz.bin"}, "data/mainmap/zz.bin"},
        {{kGame, "--headless", "--trace", "--frames", "1", "--root", root, "--debug-menu", "--stage", "editmap/x.bin"},
         "editmap/x.bin"},
    };
    // Each case must exit with status 2 and name its own reason on standard error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.back());
        e2e::Child game = e2e::Start(c.argv, e2e::kNoDisplay);
        EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(2));
        EXPECT_NE(e2e::ReadFile(game.stderrPath).find(c.message), std::string::npos) << e2e::ReadFile(game.stderrPath);
    }
}

TEST(GameProgram, HelpListsEveryOptionOnStandardOutput) {
    e2e::Child help = e2e::Start({kGame, "--help"}, e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(help, 60s), std::optional<int>(0));
    const std::string out = e2e::ReadFile(help.stdoutPath);
    // Each option must appear with two spaces before it and one after, as a row of the help
    // listing, so a mention inside another option's text does not count.
    for (const char* option : {"--root", "--headless", "--frames", "--input", "--capture", "--capture-every",
                               "--capture-quads", "--no-pixels", "--stage", "--seed", "--debug-menu", "--trace", "--help"})
        EXPECT_NE(out.find(std::string("  ") + option + " "), std::string::npos) << option << " in\n" << out;
    // Help writes nothing to standard error.
    EXPECT_EQ(e2e::ReadFile(help.stderrPath), "");
}

TEST(GameProgram, AStageMapIsFoundAsTheGameFindsItsFiles) {
    // Names match without regard to letter case, so this is the sample's first stage.
    const std::string root = e2e::ScratchProgramFolder(fs::path(kGame).parent_path().string(), "game-stage-case");
    e2e::Child game =
        e2e::Start({kGame, "--headless", "--frames", "3", "--root", root, "--stage", "DATA/MainMap/1-1.BIN"},
                   e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
}

// A full disk stands in as /dev/full: every capture file is written with its writes checked.
TEST(GameProgram, ACaptureThatCannotBeWrittenFailsTheRun) {
    // Each capture file in turn is replaced by a link to /dev/full, where every write fails, so
    // each writer is checked on its own: the picture, the captions and the hashes.
    for (const char* name : {"frame-000002.png", "captions.txt", "frames.txt"}) {
        SCOPED_TRACE(name);
        const std::string root = e2e::FreshFolder(std::string("game-full-") + name);
        const std::string capture = root + "/capture";
        fs::create_directories(capture);
        fs::create_symlink("/dev/full", capture + "/" + name);
        e2e::Child game =
            e2e::Start({kGame, "--headless", "--frames", "3", "--root", root, "--capture", capture}, e2e::kNoDisplay);
        const auto status = e2e::Wait(game, 60s);
        ASSERT_TRUE(status.has_value());
        // Any failure to write must give a non-zero exit, and standard error must name the file
        // that could not be written.
        EXPECT_NE(*status, 0);
        const std::string said = e2e::ReadFile(game.stderrPath);
        EXPECT_NE(said.find("cannot write " + capture + "/" + name), std::string::npos) << said;
    }
}

TEST(GameProgram, TracePrintsTheFileLayersMessages) {
    // A font file that claims more bytes than its stream holds: the LZSS layer and the font
    // loader both say so, but only to a traced run.
    const std::string root = e2e::FreshFolder("game-trace-font");
    fs::create_directories(root + "/data/font");
    {
        std::ofstream font(root + "/data/font/font.lfd", std::ios::binary);
        // The literal is split after \xFF because "\xFFabc" would be read as a single hex escape;
        // the length 12 is given because the bytes contain NULs, which would otherwise end the
        // string.
        font.write("LZSS\x00\x10\x00\x00\xFF" "abc", 12);
    }
    const std::string decodeFailed = "ファイルのデコードに失敗";
    e2e::Child traced = e2e::Start({kGame, "--headless", "--trace", "--frames", "3", "--root", root}, e2e::kNoDisplay);
    ASSERT_EQ(e2e::Wait(traced, 60s), std::optional<int>(0)) << e2e::ReadFile(traced.stderrPath);
    const std::string out = e2e::ReadFile(traced.stdoutPath);
    // In a traced run the decoder's message appears inside a braced block, indented by two
    // ideographic spaces (U+3000).
    EXPECT_NE(out.find(" {\n\u3000\u3000" + decodeFailed + "\n} \n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nFailed!\n"), std::string::npos) << out;

    auto untraced = e2e::kNoDisplay;
    // SORNEL_TRACE is mapped to nullopt for this run, so its standard output shows what an
    // untraced run prints: the decoder's message must not appear.
    untraced["SORNEL_TRACE"] = std::nullopt;
    e2e::Child quiet = e2e::Start({kGame, "--headless", "--frames", "3", "--root", root}, untraced);
    ASSERT_EQ(e2e::Wait(quiet, 60s), std::optional<int>(0));
    EXPECT_EQ(e2e::ReadFile(quiet.stdoutPath).find(decodeFailed), std::string::npos);
}

TEST(GameProgram, ASecondInstanceIsRefused) {
    const std::string root = e2e::FreshFolder("game-second");
    // The test process takes the folder's lock itself, so the game that follows meets a lock held
    // by someone else.
    kit::InstanceLock first;
    std::string error;
    ASSERT_EQ(first.Acquire(root, error), kit::InstanceLock::Result::Acquired) << error;
    e2e::Child game = e2e::Start({kGame, "--headless", "--frames", "5", "--root", root}, e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(1));
    EXPECT_NE(e2e::ReadFile(game.stderrPath).find(kRefused), std::string::npos) << e2e::ReadFile(game.stderrPath);

    // Once the test releases its lock, a game in the same folder starts and exits 0.
    first.Release();
    e2e::Child again = e2e::Start({kGame, "--headless", "--frames", "5", "--root", root}, e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(again, 60s), std::optional<int>(0)) << "the lock goes with its holder";
}

// A lock that cannot be taken ends the start: the game never runs unlocked beside another.
// Where a symbolic link in the lock file's place leads, nothing is made.
TEST(GameProgram, ALockFileThatIsASymbolicLinkEndsTheStart) {
    const std::string root = e2e::FreshFolder("game-lock-link");
    const std::string lock = root + "/" + kit::InstanceLock::kFileName;
    // The lock file's place holds a link to a path that does not exist.
    fs::create_symlink(root + "/elsewhere", lock);
    e2e::Child game = e2e::Start({kGame, "--headless", "--frames", "5", "--root", root}, e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(1));
    EXPECT_NE(e2e::ReadFile(game.stderrPath).find("cannot lock the program folder: " + lock), std::string::npos)
        << e2e::ReadFile(game.stderrPath);
    // No savedata folder means the game stopped before setting up the folder.
    EXPECT_FALSE(fs::exists(root + "/savedata")) << "the game started";
    // The link's target was not created, so the game did not follow the link to make a file there.
    EXPECT_FALSE(fs::exists(root + "/elsewhere"));
}

// A backup made with hard links leaves one lock file in two folders: a game starts in either,
// leaves the file's mode and bytes as they are, and keeps a game in the other off while it runs.
TEST(GameProgram, AHardLinkedLockFileIsLockedAsItIs) {
    const std::string base = e2e::FreshFolder("game-lock-hard-link");
    const std::string root = base + "/game";
    const std::string backup = base + "/backup";
    fs::create_directories(root);
    fs::create_directories(backup);
    const std::string original = root + "/" + kit::InstanceLock::kFileName;
    { std::ofstream(original) << "a lock file's old bytes\n"; }
    constexpr fs::perms kMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(original, kMode);
    // Both folders now name the same file, so one lock on it covers both.
    fs::create_hard_link(original, backup + "/" + kit::InstanceLock::kFileName);

    // A game started in the backup folder runs normally and ends with status 0.
    e2e::Child game = e2e::Start({kGame, "--headless", "--frames", "5", "--root", backup}, e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
    EXPECT_TRUE(fs::exists(backup + "/savedata")) << "the game did not start";

    kit::InstanceLock first;
    std::string error;
    // While the test holds the lock taken through root, games in both root and backup are refused,
    // because both names lead to the same file.
    ASSERT_EQ(first.Acquire(root, error), kit::InstanceLock::Result::Acquired) << error;
    for (const std::string& folder : {root, backup}) {
        SCOPED_TRACE(folder);
        e2e::Child second = e2e::Start({kGame, "--headless", "--frames", "5", "--root", folder}, e2e::kNoDisplay);
        EXPECT_EQ(e2e::Wait(second, 60s), std::optional<int>(1));
        EXPECT_NE(e2e::ReadFile(second.stderrPath).find(kRefused), std::string::npos)
            << e2e::ReadFile(second.stderrPath);
    }
    // Still two links: the game did not replace the lock file with a new one.
    EXPECT_EQ(fs::hard_link_count(original), 2u);
    EXPECT_EQ(fs::status(original).permissions(), kMode);
    EXPECT_EQ(e2e::ReadFile(original), "a lock file's old bytes\n");
}

// Two games on one folder would each write back their own tables over the other's records.
TEST(GameProgram, OneFolderRunsOneGameHoweverItIsNamed) {
    const std::string base = e2e::FreshFolder("game-one-folder");
    const std::string root = base + "/game";
    fs::create_directories(root);
    fs::create_directory_symlink(root, base + "/link-to-game");
    fs::create_directories(base + "/runtime");
    // Runs at the title until it is ended here; its window's caption says it holds the folder.
    e2e::Child first = e2e::Start(
        {kGame, "--headless", "--no-pixels", "--root", root, "--capture", base + "/capture"}, e2e::kNoDisplay);
    struct EndFirst {
        e2e::Child& game;
        // Runs on every way out of the test, including an ASSERT that fails, so the first game is
        // not left running.
        ~EndFirst() { e2e::Wait(game, 0ms); }  // ends it when it still runs, as it should
    } endFirst{first};
    // Polls captions.txt every 20 ms for up to a minute; a non-empty file means the first game has
    // reached the title and holds the folder.
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (e2e::ReadFile(base + "/capture/captions.txt").empty() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(e2e::ReadFile(base + "/capture/captions.txt").empty()) << e2e::ReadFile(first.stderrPath);

    auto otherRuntime = e2e::kNoDisplay;
    // A second game with a different XDG_RUNTIME_DIR must still be refused, since the lock depends
    // only on the program folder.
    otherRuntime["XDG_RUNTIME_DIR"] = base + "/runtime";
    const struct {
        std::string root;
        std::map<std::string, std::optional<std::string>> env;
    } cases[] = {
        {root + "/", e2e::kNoDisplay},
        {root + "/./", e2e::kNoDisplay},
        {base + "/link-to-game", e2e::kNoDisplay},
        {root, otherRuntime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        e2e::Child second = e2e::Start({kGame, "--headless", "--frames", "5", "--root", c.root}, c.env);
        EXPECT_EQ(e2e::Wait(second, 60s), std::optional<int>(1));
        EXPECT_NE(e2e::ReadFile(second.stderrPath).find(kRefused), std::string::npos)
            << e2e::ReadFile(second.stderrPath);
    }
}

// Nothing outside the program folder takes part in the lock: a runtime folder that others
// could write to (as another user's folder squatting the name would be) does not make the game
// claim that it already runs.
TEST(GameProgram, AForeignRuntimeFolderDoesNotStopTheGame) {
    const std::string base = e2e::FreshFolder("game-foreign-runtime");
    fs::create_directories(base + "/game");
    fs::create_directories(base + "/runtime");
    // perms::all makes the runtime folder readable, writable and searchable by everyone.
    fs::permissions(base + "/runtime", fs::perms::all);
    auto env = e2e::kNoDisplay;
    env["XDG_RUNTIME_DIR"] = base + "/runtime";
    // Despite that runtime folder, the game must start and end with status 0.
    e2e::Child game = e2e::Start({kGame, "--headless", "--frames", "5", "--root", base + "/game"}, env);
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
}

TEST(GameProgram, WithoutADisplayTheWindowedGameSaysSo) {
    const std::string root = e2e::FreshFolder("game-nodisplay");
    // Without --headless and with no display, the start fails with status 1 and an error message.
    e2e::Child game = e2e::Start({kGame, "--root", root}, e2e::kNoDisplay);
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(1));
    EXPECT_NE(e2e::ReadFile(game.stderrPath).find("ERROR: cannot open the window"), std::string::npos);
}

// The windowed game under a virtual X server: this test starts itself again inside
// xvfb-run, where WindowUnderXvfb does the work.
TEST(GameProgram, OpensItsWindowAndEndsWhenItIsClosed) {
    // Skips unless both xvfb-run and Xvfb are on the PATH.
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    // Runs the named test again under xvfb-run with a 180 second limit; that test runs only when
    // SORNEL_E2E_UNDER_XVFB is set.
    e2e::ExpectPassesUnderXvfb("GameProgram.WindowUnderXvfb", {}, 180s);
}

TEST(GameProgram, WindowUnderXvfb) {
    if (!std::getenv("SORNEL_E2E_UNDER_XVFB")) GTEST_SKIP() << "runs inside OpensItsWindowAndEndsWhenItIsClosed";
    e2e::XWindows x;
    ASSERT_TRUE(x.Connected());
    const std::string root = e2e::FreshFolder("game-window");
    // Libraries that SDL loads and unloads at run time (D-Bus, GL) leave allocations that
    // LeakSanitizer cannot attribute to them; our own leaks are caught by the headless runs.
    // No sound device either: the game plays silently and says so.
    e2e::Child game = e2e::Start({kGame, "--root", root},
                                 {{"ASAN_OPTIONS", "detect_leaks=0"}, {"SDL_AUDIODRIVER", "no-such-driver"}});

    // WaitForWindow gives 0 when no window with this caption appears within 30 seconds.
    const std::uint64_t window = x.WaitForWindow(kCaption, 30s);
    ASSERT_NE(window, 0u) << e2e::ReadFile(game.stderrPath);
    int width = 0, height = 0;
    ASSERT_TRUE(x.Size(window, width, height));
    // The window opens at 640 by 480.
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // A headless game on the same folder is refused while the windowed one runs, since the lock is
    // held by the windowed game.
    e2e::Child second = e2e::Start({kGame, "--headless", "--frames", "5", "--root", root}, {});
    EXPECT_EQ(e2e::Wait(second, 60s), std::optional<int>(1));
    EXPECT_NE(e2e::ReadFile(second.stderrPath).find(kRefused), std::string::npos);

    x.Close(window);
    // Closing the window ends the game normally with status 0.
    EXPECT_EQ(e2e::Wait(game, 60s), std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
    const std::string said = e2e::ReadFile(game.stderrPath);
    // SDL_AUDIODRIVER names a driver that does not exist, so the game runs without sound and must
    // say so on standard error.
    EXPECT_NE(said.find("sound: no audio device"), std::string::npos) << said;
}

}  // namespace
