/*
 * Tests the save-file functions against real files in a fresh temporary folder: the title's
 * summary read, slot loading, starting and resetting, stage records, star counts and world
 * progress. Each test resets the save globals first and judges results by file bytes, the globals,
 * the headless kit's window captions and standard error. Files are built as little-endian 32-bit
 * integers, and records hold three integers each: score, time and stars. The failure cases use
 * file modes, a FIFO, a file size limit and a child process run as another user. They check that
 * an unreadable file is never overwritten and that no temporary file is left.
 */
#include "source/task/SaveFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kit/Headless.h"
#include "tests/support/Fifo.h"
#include "tests/support/NonOwner.h"
#include "source/task/StageSelectGlobals.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Little-endian, low byte first: Ints({258}) gives 02 01 00 00, and -1 gives four 0xFF bytes.
Bytes Ints(std::initializer_list<std::int32_t> values) {
    Bytes out;
    for (std::int32_t v : values) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(std::uint32_t(v) >> shift));
    }
    return out;
}

// Concatenates unit `times` times. For example, Repeat(Ints({2}), 64) is the 256 bytes of 64
// counts of 2.
Bytes Repeat(const Bytes& unit, std::size_t times) {
    Bytes out;
    for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// Every test runs in its own process inside a fresh, empty program folder.
class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so afterwards the string names the folder it made.
        std::string pattern = (fs::path(::testing::TempDir()) / "saves-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        old_ = fs::current_path();
        fs::current_path(folder_);

        // The save globals belong to the process, so each test starts from the same values: story
        // mode on, lesson mode off, slot 0, record index 0 and no stage path.
        RecordTable = RecordArray{};
        StarCountTable = StarCountArray{};
        SlotFlags = SaveSlotFlags{};
        MaxProgress = 0;
        CurrentSlot = 0;
        StoryMode = 1;
        LessonMode = 0;
        CurrentWorld = 0;
        CurrentRecordIndex = 0;
        SetStagePath("");
        UnreadableSaves.clear();
        // The headless kit records caption changes, so LastCaption can read them back.
        kit::headless::Install({});
    }
    void TearDown() override {
        fs::current_path(old_);
        std::error_code ignored;
        // Some tests take access away from the save folder, and adding the owner's rights back
        // lets remove_all empty it. Errors are ignored because the folder may not exist.
        fs::permissions(folder_ / "savedata", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    static bool Exists(const std::string& path) { return fs::exists(path); }
    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& path, const Bytes& bytes) {
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::string LastCaption() {
        const auto& captions = kit::headless::Captions();
        return captions.empty() ? std::string() : captions.back();
    }
    static std::size_t FolderEntries() {
        // Counts every entry of the save folder, so a temporary left behind raises the count.
        if (!fs::exists("savedata")) return 0;
        return std::size_t(std::distance(fs::directory_iterator("savedata"), fs::directory_iterator()));
    }

    fs::path folder_;
    fs::path old_;
};

// The scene's clear: counts, progress, then the record.
void SaveClear(std::int32_t starsWithClear, std::int32_t time, std::int32_t score) {
    // The star count includes the clear and the record gets one fewer, so SaveClear(3, ...)
    // records 2 stars.
    SaveStarCounts(starsWithClear);
    SaveWorldProgress();
    SaveStageRecord(time, score, starsWithClear - 1);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searching again from at + 1 counts overlapping matches too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// What `run` writes to standard error, through a pipe: unlike a file, it is not held to the
// file size limit that some tests set. Holds the little a test writes (a pipe's buffer).
std::string StandardErrorOf(const std::function<void()>& run) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    // stderr is flushed before the swap so earlier output stays out of the pipe.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[1]);
    // The pipe is read only after run returns, so output larger than the pipe's buffer would block
    // run.
    run();
    // This flush pushes run's buffered output into the pipe before stderr is restored.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string out;
    char buffer[4096];
    // Restoring stderr closed the last write end, so read reaches end of file instead of waiting.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
    ::close(fds[0]);
    return out;
}

TEST_F(SaveFiles, TheFirstTitleCreatesTheFolderAndTheSharedFilesOnly) {
    std::array<SlotSummary, SlotCount> summaries;
    // The summaries start with non-default values, so the checks show that the read set every
    // field.
    summaries.fill({3, 9});
    ReadTitleSaves(summaries);

    for (const SlotSummary& summary : summaries) {
        EXPECT_EQ(summary.progress, SlotNotStarted);
        EXPECT_EQ(summary.starTotal, 0);
    }
    EXPECT_EQ(MaxProgress, 0);
    EXPECT_EQ(Read("savedata/flagM.dat"), Ints({0}));
    const Bytes records = Read("savedata/flagS.dat");
    EXPECT_EQ(records.size(), 1728u);
    // 1728 bytes are 432 copies of one four-byte field value, that is 144 records of three fields.
    EXPECT_EQ(records, Repeat({0x7F, 0x0B, 0x00, 0x00}, 432));
    EXPECT_EQ(FolderEntries(), 2u) << "slot files are made when a slot is loaded";
    EXPECT_EQ(RecordTable[143].stars, NoRecord);
}

// The save folder and files the game makes take the player's file mode creation mask, as other
// files do: in a folder a group shares (mask 002), every member may save in them.
TEST_F(SaveFiles, MadeSavesAreOpenAsTheCreationMaskAllows) {
    // Mask 002 removes only others' write: the folder ends up 0775 and the file 0664, as asserted
    // below.
    const mode_t oldMask = ::umask(002);
    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);
    ::umask(oldMask);
    EXPECT_EQ(fs::status("savedata").permissions(), fs::perms::all & ~fs::perms::others_write);
    EXPECT_EQ(fs::status("savedata/flagS.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                  fs::perms::others_read);
}

TEST_F(SaveFiles, TheTitleReadsSummariesAndRebuildsAMissingHighestProgress) {
    Write("savedata/flagA.dat", Ints({1, 3}));
    Write("savedata/flagB.dat", Ints({0, 6}));   // never started: its progress is not shown
    Write("savedata/flagC.dat", Ints({1, 100}));  // damaged: clamped
    Write("savedata/countA.dat", Repeat(Ints({2}), 64));
    Write("savedata/countC.dat", Ints({5, 7}));  // short: the rest count 0
    Write("savedata/countD.dat", Repeat(Ints({INT32_MAX}), 64));
    Write("savedata/flagS.dat", Ints({77, 30, 2, 90}));  // record 0 whole, record 1's score only

    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);

    EXPECT_EQ(summaries[0].progress, 3);
    EXPECT_EQ(summaries[1].progress, SlotNotStarted);
    // Slot C's stored progress of 100 reads as 8.
    EXPECT_EQ(summaries[2].progress, 8);
    EXPECT_EQ(summaries[3].progress, SlotNotStarted);
    // 64 counts of 2 sum to 128, and slot C's two counts give 5 + 7 = 12.
    EXPECT_EQ(summaries[0].starTotal, 128);
    EXPECT_EQ(summaries[1].starTotal, 0);
    EXPECT_EQ(summaries[2].starTotal, 12);
    EXPECT_EQ(summaries[3].starTotal, INT32_MAX) << "a damaged sum saturates";
    // With no flagM.dat, the highest progress is rebuilt as the highest slot progress, 8, and
    // written to disk.
    EXPECT_EQ(MaxProgress, 8);
    EXPECT_EQ(Read("savedata/flagM.dat"), Ints({8}));

    EXPECT_EQ(RecordTable[0].score, 77);
    EXPECT_EQ(RecordTable[1].score, 90);
    EXPECT_EQ(RecordTable[1].time, NoRecord);
    EXPECT_EQ(RecordTable[143].score, NoRecord);
    EXPECT_EQ(Read("savedata/flagS.dat").size(), 16u) << "a present file is only read";
}

TEST_F(SaveFiles, HighestProgressIsReadClampedAndShortFilesReadAsDefaults) {
    // Values are clamped into 0 to 8. A two-byte or empty file is too short for one integer and
    // reads as 0.
    const std::pair<Bytes, std::int32_t> cases[] = {
        {Ints({5}), 5}, {Ints({100}), 8}, {Ints({-3}), 0}, {Bytes{0x05, 0x00}, 0}, {Bytes{}, 0},
    };
    for (const auto& [bytes, expected] : cases) {
        Write("savedata/flagM.dat", bytes);
        std::array<SlotSummary, SlotCount> summaries;
        ReadTitleSaves(summaries);
        EXPECT_EQ(MaxProgress, expected);
    }

    Write("savedata/flagA.dat", Ints({1}));  // started, progress missing
    // Three bytes are short of one count, so every count reads as 0.
    Write("savedata/countA.dat", Bytes{9, 0, 0});
    LoadSlot(0);
    EXPECT_EQ(SlotFlags.started, 1);
    EXPECT_EQ(SlotFlags.progress, 0);
    EXPECT_EQ(StarCountTable, StarCountArray{});
}

// Save files grown to 64 GiB (sparse) read as fast as small ones: only each layout's size is
// read, and what follows it is ignored.
TEST_F(SaveFiles, HugeSparseFilesAreReadUpToTheirLayoutsSize) {
    Bytes records = Ints({77, 30, 2});
    // Record 0 is written whole. Every later record is three copies of the same field value the
    // title writes for a fresh file.
    for (int r = 1; r < RecordCount; ++r) records.insert(records.end(), {0x7F, 0x0B, 0, 0, 0x7F, 0x0B, 0, 0, 0x7F, 0x0B, 0, 0});
    const std::pair<const char*, Bytes> files[] = {
        {"savedata/flagA.dat", Ints({1, 3})},
        {"savedata/countA.dat", Repeat(Ints({2}), 64)},
        {"savedata/flagM.dat", Ints({5})},
        {"savedata/flagS.dat", records},
    };
    for (const auto& [path, bytes] : files) {
        Write(path, bytes);
        // Each file is extended to 64 GiB. Reading all of it would take far longer than reading
        // the layout at its start.
        fs::resize_file(path, std::uintmax_t{64} << 30);
    }
    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);
    EXPECT_EQ(summaries[0].progress, 3);
    EXPECT_EQ(summaries[0].starTotal, 128);
    EXPECT_EQ(MaxProgress, 5);
    EXPECT_EQ(RecordTable[0].score, 77);
    EXPECT_EQ(RecordTable[0].stars, 2);
    EXPECT_EQ(RecordTable[143].stars, NoRecord);
    EXPECT_TRUE(LoadRecordTable()) << "the table comes from the file";

    LoadSlot(0);
    EXPECT_EQ(SlotFlags.progress, 3);
    // Count 63 is the last of the 64 counts held in the file's first 256 bytes.
    EXPECT_EQ(StarCountTable[63], 2);
}

// A FIFO in place of a save file reads as an unreadable one at once: the tables keep their
// defaults and nothing replaces it.
TEST_F(SaveFiles, AFifoReadsAsUnreadableWithoutWaiting) {
    fs::create_directories("savedata");
    // The FIFO takes the record file's place, and a blocking open of it would wait for a writer.
    ASSERT_TRUE(testsupport::MakeFifo("savedata/flagS.dat"));
    std::array<SlotSummary, SlotCount> summaries;
    // If the read hangs, the helper opens the write end to free it and returns false, so the test
    // ends instead of hanging.
    EXPECT_TRUE(testsupport::ReturnsWithoutAWriter("savedata/flagS.dat", [&] { ReadTitleSaves(summaries); }));
    EXPECT_EQ(summaries[0].progress, SlotNotStarted);
    EXPECT_EQ(RecordTable[0].score, NoRecord);
    // The FIFO is still there, so nothing was written in its place.
    EXPECT_TRUE(fs::is_fifo("savedata/flagS.dat"));
}

// A played slot whose records and star counts cannot be opened: the title, the slot's start,
// the records screen and a played stage and boss all go on with defaults in memory, and
// neither file is written, while the files that can be read are saved as ever.
TEST_F(SaveFiles, SavesThatCannotBeOpenedAreNeverOverwritten) {
    RecordArray records{};
    records[3] = {120, 45, 2};
    records[66] = {300, 80, 0};
    Write("savedata/flagS.dat", EncodeRecords(records));
    Bytes counts = Repeat(Ints({3}), 24);
    // 24 counts of 3, padded with zeros to the full 256 bytes.
    counts.resize(256, 0);
    Write("savedata/countA.dat", counts);
    Write("savedata/flagA.dat", Ints({1, 2}));
    Write("savedata/flagM.dat", Ints({2}));
    // Mode 000 makes both files unreadable to the child, which runs as nobody when the tests run
    // as root.
    for (const char* unreadable : {"savedata/flagS.dat", "savedata/countA.dat"}) fs::permissions(unreadable, fs::perms::none);
    // The child may make its temporaries here; it never leaves one.
    testsupport::OpenFolderToNonOwner(folder_);

    const int status = testsupport::RunAsNonOwner(
        [] {
            std::array<SlotSummary, SlotCount> summaries;
            ReadTitleSaves(summaries);
            LoadSlot(0);
            MarkSlotStarted();
            LoadRecordTable();
            CurrentRecordIndex = 3;
            SetStagePath("data/mainmap/1-4.bin");
            SaveClear(4, 30, 200);
            CurrentRecordIndex = BossRecordIndex;
            SetStagePath("data/bossmap/yarr.bin");
            SaveClear(1, 30, 400);
            // Bit 0 of the status says the unreadable files' tables kept their defaults. Bit 1
            // says the readable flag files took the boss clear's progress of 3.
            const bool defaults = RecordTable[3].score == NoRecord && StarCountTable[0] == 0 && summaries[0].starTotal == 0;
            const bool saved = SlotFlags.progress == 3 && MaxProgress == 3;
            return (defaults ? 0 : 1) | (saved ? 0 : 2);
        },
        "errors.txt");
    EXPECT_EQ(status, 0) << "1: not the defaults in memory, 2: a readable file not saved";

    // The modes are checked before read access is given back to compare the bytes.
    EXPECT_EQ(fs::status("savedata/flagS.dat").permissions(), fs::perms::none);
    EXPECT_EQ(fs::status("savedata/countA.dat").permissions(), fs::perms::none);
    fs::permissions("savedata/flagS.dat", fs::perms::owner_read);
    fs::permissions("savedata/countA.dat", fs::perms::owner_read);
    EXPECT_EQ(Read("savedata/flagS.dat"), EncodeRecords(records));
    EXPECT_EQ(Read("savedata/countA.dat"), counts);
    // The boss clear moved flagA from progress 2 to 3 and flagM from 2 to 3.
    EXPECT_EQ(Read("savedata/flagA.dat"), Ints({1, 3}));
    EXPECT_EQ(Read("savedata/flagM.dat"), Ints({3}));
    EXPECT_EQ(FolderEntries(), 4u) << "no temporary file is left behind";

    // Each unreadable file is named once however often it is read, and each save it misses
    // says so.
    const std::string errors = [] {
        const Bytes bytes = Read("errors.txt");
        return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_EQ(Occurrences(errors, "savedata/flagS.dat: cannot be read (Permission denied)"), 1u) << errors;
    EXPECT_EQ(Occurrences(errors, "savedata/countA.dat: cannot be read (Permission denied)"), 1u) << errors;
    // flagS misses two saves, the main stage's record and the boss's. countA misses only the main
    // stage's counts, since a boss map has none.
    EXPECT_EQ(Occurrences(errors, "savedata/flagS.dat: not saved"), 2u) << errors;
    EXPECT_EQ(Occurrences(errors, "savedata/countA.dat: not saved"), 1u) << errors;
    // Five lines in all: two read failures and three missed saves.
    EXPECT_EQ(Occurrences(errors, "\n"), 5u) << errors;
}

// A file held as unreadable is read again at the next title and, once it reads, saved again.
TEST_F(SaveFiles, AnUnreadableSaveIsSavedAgainOnceItReads) {
    // A directory under the file's name makes the read fail with its own reason.
    fs::create_directories("savedata/flagS.dat");  // not a file: cannot be read
    std::array<SlotSummary, SlotCount> summaries;
    // Two title reads produce one message, because the file is reported only once while it stays
    // unreadable.
    EXPECT_EQ(StandardErrorOf([&] {
                  ReadTitleSaves(summaries);
                  ReadTitleSaves(summaries);
              }),
              "savedata/flagS.dat: cannot be read (not a regular file); it is kept as it is, and nothing is saved to "
              "it until it can be read\n");
    EXPECT_TRUE(fs::is_directory("savedata/flagS.dat"));

    // Once a real file replaces the directory, the next title read accepts it and the record save
    // goes through again.
    fs::remove("savedata/flagS.dat");
    RecordArray records{};
    records[0] = {50, 20, 1};
    Write("savedata/flagS.dat", EncodeRecords(records));
    ReadTitleSaves(summaries);
    CurrentRecordIndex = 0;
    SetStagePath("data/mainmap/1-1.bin");
    SaveStageRecord(40, 60, 2);
    // The new score of 60 beats the stored 50, so the file takes the new record.
    EXPECT_EQ(DecodeRecords(Read("savedata/flagS.dat"))[0].score, 60);
}

// Temporaries of saves cut short are removed at the start, but only our own kind in the save
// folder.
TEST_F(SaveFiles, StaleTemporariesOfSaveFilesAreRemoved) {
    // Removed names are a save file's name, then ".", digits, "-", digits and ".tmp", even with a
    // very long digit run. A non-save stem, flagE, an extra suffix, a letter or a missing number
    // keeps the file.
    const std::pair<std::string, bool> cases[] = {
        {"flagS.dat.4242-0.tmp", true},
        {"countB.dat.1-12.tmp", true},
        {"flagD.dat.7-1.tmp", true},
        {"countD.dat.7-2.tmp", true},
        {"flagM.dat.99999999999999999999-3.tmp", true},
        {"flagS.dat", false},
        {"notes.4242-0.tmp", false},
        {"flagE.dat.4242-0.tmp", false},
        {"flagS.dat.4242-0.tmp.bak", false},
        {"flagS.dat.4242-x.tmp", false},
        {"flagS.dat.-0.tmp", false},
    };
    for (const auto& [name, _] : cases) Write("savedata/" + name, Ints({1}));
    // The same name in the program folder, outside savedata, must survive.
    Write("flagS.dat.4242-0.tmp", Ints({1}));  // outside the save folder

    RemoveStaleSaveTemporaries();

    for (const auto& [name, removed] : cases) EXPECT_EQ(Exists("savedata/" + name), !removed) << name;
    EXPECT_TRUE(Exists("flagS.dat.4242-0.tmp"));
}

TEST_F(SaveFiles, LoadingANewSlotCreatesItsFilesAndStartingItMarksItStarted) {
    LoadSlot(2);
    EXPECT_EQ(CurrentSlot, 2);
    // A new slot's flag file holds started 0 and progress 0, and its count file holds 64 zero
    // counts.
    EXPECT_EQ(Read("savedata/flagC.dat"), Ints({0, 0}));
    EXPECT_EQ(Read("savedata/countC.dat"), Bytes(256, 0));
    EXPECT_EQ(SlotFlags.started, 0);

    MarkSlotStarted();
    EXPECT_EQ(SlotFlags.started, 1);
    // Marking the slot started writes started 1 to the file at once.
    EXPECT_EQ(Read("savedata/flagC.dat"), Ints({1, 0}));
}

TEST_F(SaveFiles, StartingASlotNeverStartedKeepsItsProgressField) {
    Write("savedata/flagB.dat", Ints({0, 4}));
    Bytes counts = Repeat(Ints({0}), 64);
    // Byte 36 is the low byte of count 9, since each count takes four bytes.
    counts[4 * 9] = 3;
    Write("savedata/countB.dat", counts);

    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);
    // The slot is not started, so the title hides its progress of 4.
    EXPECT_EQ(summaries[1].progress, SlotNotStarted);

    LoadSlot(1);
    EXPECT_EQ(StarCountTable[9], 3);
    MarkSlotStarted();
    // Starting sets only the started field; the progress field of 4 stays.
    EXPECT_EQ(Read("savedata/flagB.dat"), Ints({1, 4}));
    EXPECT_EQ(SlotFlags.progress, 4);
}

TEST_F(SaveFiles, ResettingASlotKeepsRecordsAndHighestProgress) {
    Write("savedata/flagD.dat", Ints({1, 5}));
    Write("savedata/countD.dat", Repeat(Ints({2}), 64));
    Write("savedata/flagM.dat", Ints({5}));
    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);
    // The title read wrote flagS.dat, and its bytes are kept to compare after the reset.
    const Bytes records = Read("savedata/flagS.dat");

    // Slot 3 is slot D. Its flag and count files return to zeros and so does its summary, while
    // MaxProgress, flagM.dat and the records stay unchanged.
    ResetSlot(3, summaries);
    EXPECT_EQ(Read("savedata/flagD.dat"), Ints({0, 0}));
    EXPECT_EQ(Read("savedata/countD.dat"), Bytes(256, 0));
    EXPECT_EQ(summaries[3].progress, SlotNotStarted);
    EXPECT_EQ(summaries[3].starTotal, 0);
    EXPECT_EQ(MaxProgress, 5);
    EXPECT_EQ(Read("savedata/flagM.dat"), Ints({5}));
    EXPECT_EQ(Read("savedata/flagS.dat"), records);

    // An index past the last slot makes no file.
    ResetSlot(4, summaries);  // no such slot
    EXPECT_FALSE(Exists("savedata/flagE.dat"));
}

// A reset that cannot be written (a save folder nobody may write to) leaves the slot's summary
// as its files still have it, so the title never shows an emptied slot that comes back later.
TEST_F(SaveFiles, AResetThatCannotBeWrittenLeavesTheSlotAsItsFilesHaveIt) {
    Write("savedata/flagB.dat", Ints({1, 4}));
    Write("savedata/countB.dat", Repeat(Ints({2}), 64));
    Write("savedata/flagM.dat", Ints({4}));
    Write("savedata/flagS.dat", EncodeRecords(RecordArray{}));
    testsupport::OpenFolderToNonOwner(folder_);
    // The folder can be read and entered but not written by anyone, so the reset's writes fail.
    fs::permissions("savedata", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec);

    const int status = testsupport::RunAsNonOwner(
        [] {
            std::array<SlotSummary, SlotCount> summaries;
            ReadTitleSaves(summaries);
            ResetSlot(1, summaries);
            // Progress 4 and 64 × 2 = 128 stars are what the files still hold.
            return summaries[1].progress == 4 && summaries[1].starTotal == 128 ? 0 : 1;
        },
        "errors.txt");
    EXPECT_EQ(status, 0) << "the summary shows a reset that was not written";
    EXPECT_EQ(Read("savedata/flagB.dat"), Ints({1, 4}));
    EXPECT_EQ(Read("savedata/countB.dat"), Repeat(Ints({2}), 64));
}

TEST_F(SaveFiles, RecordsKeepTheBestScoringClearWhole) {
    struct Case {
        const char* what;
        std::int32_t storedScore;
        std::int32_t newScore;
        bool replaced;
        bool written;
    };
    // Only a strictly higher score replaces the record, and then score, time and stars are taken
    // together. An equal score still rewrites the file without changing the record, while a lower
    // or unscored one writes nothing.
    const Case cases[] = {
        {"first clear", NoRecord, 50, true, true},
        {"equal score keeps the old time and stars", 80, 80, false, true},
        {"one point more replaces all three, slower or not", 80, 81, true, true},
        {"lower score writes nothing", 80, 79, false, false},
        {"an unscored try writes nothing", 80, NoRecord, false, false},
        {"an unscored first clear writes nothing", NoRecord, NoRecord, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentRecordIndex = 5;
        SetStagePath("data/mainmap/1-6.bin");
        RecordTable = RecordArray{};
        RecordTable[5] = {c.storedScore, 30, 2};
        RecordTable[100] = {1, 2, 3};  // never filled by play, still written back as held
        // The file differs from the table in an unused record, so a rewrite shows.
        Write("savedata/flagS.dat", EncodeRecords(RecordArray{}));

        SaveStageRecord(45, c.newScore, 3);

        const StageRecord expected = c.replaced ? StageRecord{c.newScore, 45, 3} : StageRecord{c.storedScore, 30, 2};
        EXPECT_EQ(RecordTable[5].score, expected.score);
        EXPECT_EQ(RecordTable[5].time, expected.time);
        EXPECT_EQ(RecordTable[5].stars, expected.stars);
        const RecordArray onDisk = DecodeRecords(Read("savedata/flagS.dat"));
        // Record 100 reads as 1 on disk only if the table was written back over the empty file.
        EXPECT_EQ(onDisk[100].score, c.written ? 1 : NoRecord);
        if (c.written) {
            EXPECT_EQ(Read("savedata/flagS.dat"), EncodeRecords(RecordTable));
        }
    }
}

TEST_F(SaveFiles, BossMapsKeepTheirOwnRecordAndUnknownIndexesWriteNothing) {
    RecordTable[66] = {95, 40, 0};
    RecordTable[2] = {20, 40, 0};
    CurrentRecordIndex = BossRecordIndex;
    SetStagePath("data/bossmap/yarr.bin");
    SaveStageRecord(50, 90, 0);  // lower than the boss's own record, higher than record 2
    // yarr.bin's record is 66, so 90 loses to the stored 95 and no file is made, even though none
    // existed.
    EXPECT_FALSE(Exists("savedata/flagS.dat"));

    SaveStageRecord(50, 120, 0);
    EXPECT_EQ(RecordTable[66].score, 120);
    // The new time of 50 goes to disk together with the score.
    EXPECT_EQ(DecodeRecords(Read("savedata/flagS.dat"))[66].time, 50);

    // A main stage's index outside the 64 main stages has no record to compete with.
    fs::remove("savedata/flagS.dat");
    SetStagePath("data/mainmap/odd.bin");
    // None of these indexes names a main stage record for a main-map path, so nothing is written.
    for (std::int32_t index : {BossRecordIndex, 64, -1}) {
        CurrentRecordIndex = index;
        SaveStageRecord(10, 100, 0);
        EXPECT_FALSE(Exists("savedata/flagS.dat")) << index;
    }
    // Only the whole path names a boss map.
    SetStagePath("data/bossmap/yarr.bin.bak");
    CurrentRecordIndex = BossRecordIndex;
    // With the .bak suffix the path is no boss map, and BossRecordIndex is no main stage, so
    // nothing is saved.
    SaveStageRecord(10, 500, 0);
    EXPECT_FALSE(Exists("savedata/flagS.dat"));
}

TEST_F(SaveFiles, StarCountsKeepTheBestClearOfAMainStageInStoryMode) {
    LoadSlot(1);
    CurrentRecordIndex = 10;
    SetStagePath("data/mainmap/2-3.bin");

    SaveStarCounts(3);  // 2 of 3 stars and the clear
    Bytes expected(256, 0);
    // Count 10 starts at byte 40, at four bytes per count.
    expected[40] = 3;
    EXPECT_EQ(Read("savedata/countB.dat"), expected);
    EXPECT_EQ(StarCountTable[10], 3);

    // A lower count leaves the best one in place.
    SaveStarCounts(2);
    EXPECT_EQ(Read("savedata/countB.dat"), expected);
    EXPECT_EQ(StarCountTable[10], 3);

    // A boss map has no star count; free mode keeps counts as they are.
    SetStagePath("data/bossmap/pellun.bin");
    SaveStarCounts(9);
    SetStagePath("data/mainmap/2-3.bin");
    // With story mode off, the counts stay as they are.
    StoryMode = 0;
    SaveStarCounts(4);
    EXPECT_EQ(Read("savedata/countB.dat"), expected);
    EXPECT_EQ(StarCountTable[10], 3);
}

TEST_F(SaveFiles, BeatingAWorldBossAdvancesTheSlotAndTheHighestProgress) {
    Write("savedata/flagB.dat", Ints({1, 5}));
    Write("savedata/flagM.dat", Ints({2}));
    LoadSlot(1);
    MaxProgress = 0;  // the file, read again, wins over the table
    CurrentRecordIndex = BossRecordIndex;
    SetStagePath("data/bossmap/yarr.bin");

    SaveWorldProgress();

    // yarr.bin sets the slot's progress to 3 even though the file held 5.
    EXPECT_EQ(Read("savedata/flagB.dat"), Ints({1, 3})) << "written without comparing";
    EXPECT_EQ(SlotFlags.progress, 3);
    EXPECT_EQ(CurrentWorld, 3);
    // The file's highest progress of 2 is below 3, so 3 is written.
    EXPECT_EQ(MaxProgress, 3);
    EXPECT_EQ(Read("savedata/flagM.dat"), Ints({3}));
    // World index 3 appears in the caption as W4.
    EXPECT_EQ(LastCaption(), "Sorvin and Nelet V1.11b Stage Select - W4 - Tessmire");

    Write("savedata/flagM.dat", Ints({6}));
    SaveWorldProgress();
    // A higher value already on disk is kept.
    EXPECT_EQ(MaxProgress, 6);
    EXPECT_EQ(Read("savedata/flagM.dat"), Ints({6}));
}

TEST_F(SaveFiles, WinningTheFinalBattleWritesProgress8) {
    Write("savedata/flagA.dat", Ints({1, 7}));
    // The stored 100 reads clamped to 8.
    Write("savedata/flagM.dat", Ints({100}));
    LoadSlot(0);
    SetStagePath("data/bossmap/LastBattle.bin");

    SaveWorldProgress();

    EXPECT_EQ(Read("savedata/flagA.dat"), Ints({1, 8}));
    EXPECT_EQ(SlotFlags.progress, 8);
    // The final battle is world index 7, shown as W8.
    EXPECT_EQ(CurrentWorld, 7);
    EXPECT_EQ(MaxProgress, 8);
    EXPECT_EQ(Read("savedata/flagM.dat"), Ints({8}));
    EXPECT_EQ(LastCaption(), "Sorvin and Nelet V1.11b Stage Select - W8 - The Final Battle");
}

TEST_F(SaveFiles, AMainStageInStoryModeOnlySetsTheCaption) {
    LoadSlot(0);
    const std::size_t entries = FolderEntries();
    CurrentWorld = 1;
    SetStagePath("data/mainmap/2-1.bin");
    // A main stage makes no file and changes none; only the caption changes.
    SaveWorldProgress();
    EXPECT_EQ(FolderEntries(), entries);
    EXPECT_EQ(Read("savedata/flagA.dat"), Ints({0, 0}));
    EXPECT_EQ(LastCaption(),
              "Sorvin and Nelet V1.11b Stage Select - W2 - In Front of the Ravelholm");
}

TEST_F(SaveFiles, FreeModeSavesOnlyRecordsAndLessonModeSavesNothing) {
    Write("savedata/flagA.dat", Ints({1, 2}));
    LoadSlot(0);
    const Bytes counts = Read("savedata/countA.dat");
    const std::size_t captions = kit::headless::Captions().size();

    StoryMode = 0;
    CurrentRecordIndex = BossRecordIndex;
    SetStagePath("data/bossmap/yarr.bin");
    // In free mode a boss clear saves its record at index 66, but no flags, counts, progress or
    // caption.
    SaveClear(1, 40, 90);
    EXPECT_EQ(Read("savedata/flagA.dat"), Ints({1, 2}));
    EXPECT_EQ(Read("savedata/countA.dat"), counts);
    EXPECT_FALSE(Exists("savedata/flagM.dat"));
    EXPECT_EQ(SlotFlags.progress, 2);
    EXPECT_EQ(CurrentWorld, 0);
    EXPECT_EQ(kit::headless::Captions().size(), captions);
    EXPECT_EQ(DecodeRecords(Read("savedata/flagS.dat"))[66].score, 90);

    // The folder is removed so that any write in lesson mode would have to create it again.
    fs::remove_all("savedata");
    StoryMode = 1;
    LessonMode = 1;
    CurrentRecordIndex = 3;
    SetStagePath("editmap/lesson1.bin");
    SaveClear(2, 40, 90);
    SetStagePath("data/bossmap/yarr.bin");
    // In lesson mode neither the lesson map nor a boss map saves anything, and record 66 keeps the
    // 90 from the free-mode clear.
    SaveClear(2, 40, 95);
    EXPECT_FALSE(Exists("savedata"));
    EXPECT_EQ(RecordTable[3].score, NoRecord);
    EXPECT_EQ(RecordTable[66].score, 90);
    EXPECT_EQ(StarCountTable[3], 0);
    EXPECT_EQ(kit::headless::Captions().size(), captions);
}

TEST_F(SaveFiles, AFileInPlaceOfTheFolderFailsEveryWriteAndKeepsTheTables) {
    // A file named savedata keeps the folder from being made.
    Write("savedata", Bytes{1, 2, 3});

    std::array<SlotSummary, SlotCount> summaries;
    ReadTitleSaves(summaries);
    EXPECT_EQ(MaxProgress, 0);
    EXPECT_EQ(RecordTable[0].score, NoRecord);
    LoadSlot(0);
    MarkSlotStarted();
    EXPECT_EQ(SlotFlags.started, 0) << "a start that was not saved is not kept";

    CurrentRecordIndex = 0;
    SetStagePath("data/mainmap/1-1.bin");
    // The clear cannot be saved, so the star counts and records keep their defaults.
    SaveClear(2, 40, 90);
    EXPECT_EQ(StarCountTable[0], 0);
    EXPECT_EQ(RecordTable[0].score, NoRecord);
    SetStagePath("data/bossmap/pellun.bin");
    SaveWorldProgress();
    EXPECT_EQ(SlotFlags.progress, 0);
    EXPECT_EQ(CurrentWorld, 0);
    // The file in the folder's place keeps its bytes.
    EXPECT_EQ(Read("savedata"), (Bytes{1, 2, 3}));
}

TEST_F(SaveFiles, AFailedRewriteKeepsTheOldBytesAndTheTables) {
    Write("savedata/flagA.dat", Ints({1, 1}));
    LoadSlot(0);
    RecordTable[0] = {60, 20, 1};
    Write("savedata/flagS.dat", EncodeRecords(RecordTable));
    const Bytes oldRecords = Read("savedata/flagS.dat");
    const Bytes oldCounts = Read("savedata/countA.dat");

    // No file may grow past 0 bytes, so every new file's first write fails, also as root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit old = limit;
    limit.rlim_cur = 0;
    // Only the soft limit drops to 0, so the old limit can be restored below.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    const std::string errors = StandardErrorOf([] {
        CurrentRecordIndex = 0;
        SetStagePath("data/mainmap/1-1.bin");
        SaveClear(3, 40, 99);
        CurrentRecordIndex = BossRecordIndex;
        SetStagePath("data/bossmap/vek.bin");
        SaveWorldProgress();
    });

    // The limit is restored before the checks so that the reads below and later tests can work.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    // The messages come in save order: the slot's counts, then the record, then the slot's
    // progress.
    EXPECT_EQ(errors,
              "savedata/countA.dat: cannot be saved (File too large)\n"
              "savedata/flagS.dat: cannot be saved (File too large)\n"
              "savedata/flagA.dat: cannot be saved (File too large)\n");
    EXPECT_EQ(Read("savedata/flagS.dat"), oldRecords);
    EXPECT_EQ(Read("savedata/countA.dat"), oldCounts);
    EXPECT_EQ(Read("savedata/flagA.dat"), Ints({1, 1}));
    EXPECT_EQ(RecordTable[0].score, 60);
    EXPECT_EQ(StarCountTable[0], 0);
    EXPECT_EQ(SlotFlags.progress, 1);
    // Only flagA, countA and flagS remain.
    EXPECT_EQ(FolderEntries(), 3u) << "no temporary file is left behind";
}

// A save folder its player may not write to: the record is not saved, and neither the file nor
// the table takes it.
TEST_F(SaveFiles, AReadOnlyFolderKeepsTheOldBytes) {
    RecordTable[0] = {60, 20, 1};
    Write("savedata/flagS.dat", EncodeRecords(RecordTable));
    const Bytes oldRecords = Read("savedata/flagS.dat");
    testsupport::OpenFolderToNonOwner(folder_);
    fs::permissions("savedata", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    // The file itself is writable by the child, so only the folder's mode can deny the save.
    fs::permissions("savedata/flagS.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                                              fs::perms::others_write);

    const int status = testsupport::RunAsNonOwner(
        [] {
            CurrentRecordIndex = 0;
            SetStagePath("data/mainmap/1-1.bin");
            SaveStageRecord(40, 99, 2);
            // The child exits 0 only if the table kept score 60 after the failed save.
            return RecordTable[0].score == 60 ? 0 : 1;
        },
        "errors.txt");

    EXPECT_EQ(status, 0) << "the table took a record that was not saved";
    EXPECT_EQ(Read("savedata/flagS.dat"), oldRecords);
    // Only flagS.dat remains in the folder.
    EXPECT_EQ(FolderEntries(), 1u) << "no temporary file is left behind";
    const Bytes errors = Read("errors.txt");
    EXPECT_EQ(std::string(errors.begin(), errors.end()), "savedata/flagS.dat: cannot be saved (Permission denied)\n");
}

}  // namespace
