/*
 * Reads and writes the save files behind the global tables. Every read goes through ReadSave,
 * which caps the bytes at the layout's size and keeps UnreadableSaves current. Every write goes
 * through WriteSave, which refuses any path held there. Decoders start from defaults and overwrite
 * only the fields the bytes reach, so a short file still yields a full table. The functions that
 * save after play build a new value, write it, and store it in the global only after the write
 * succeeds.
 */
#include "source/task/SaveFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "formats/ByteCursor.h"
#include "formats/mapfile/MapFileIo.h"
#include "source/task/InputGlobals.h"
#include "source/task/StageSelectGlobals.h"

RecordArray RecordTable{};
StarCountArray StarCountTable{};
SaveSlotFlags SlotFlags{};
std::int32_t MaxProgress = 0;
int CurrentSlot = 0;
std::set<std::string> UnreadableSaves;

// Record indices 64 to 71 follow the 64 main stages in world order.
const std::array<BossMap, 8> BossMapTable{{
    {"data/bossmap/pellun.bin", 64, 1, 15, "W1BOSS.as"},
    {"data/bossmap/vek.bin", 65, 2, 16, "W2BOSS.as"},
    {"data/bossmap/yarr.bin", 66, 3, 17, "W3BOSS.as"},
    {"data/bossmap/tarnel.bin", 67, 4, 18, "W4BOSS.as"},
    {"data/bossmap/skiv.bin", 68, 5, 19, "W5BOSS.as"},
    {"data/bossmap/gorvy.bin", 69, 6, 20, "W6BOSS.as"},
    {"data/bossmap/fennil.bin", 70, 7, 21, "W7BOSS.as"},
    {"data/bossmap/LastBattle.bin", 71, 8, 25, "W8BOSS.as"},
}};

namespace {

constexpr char kSaveFolder[] = "savedata";
constexpr std::size_t kFlagFileBytes = 8;
// One int32 per main stage: 256 bytes.
constexpr std::size_t kCountFileBytes = 4 * MainStageCount;
constexpr std::size_t kMaxProgressFileBytes = 4;

// Slot files are named 'A'+slot, so this keeps the letter within A to D.
bool ValidSlot(int slot) { return slot >= 0 && slot < SlotCount; }

std::int32_t ClampProgress(std::int32_t progress) {
    return std::clamp<std::int32_t>(progress, 0, FinalProgress);
}

// Reads the next int32, or keeps `value` (its default) when the file ends first.
void ReadInt(ByteCursor& cursor, std::int32_t& value) {
    std::int32_t read;
    if (cursor.I32(read)) value = read;
}

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    // Written low byte first: -1 becomes FF FF FF FF, and 258 becomes 02 01 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// A save file as read: its bytes up to its layout's size (whatever follows is never read), or
// none, with `missing` telling a file that is not there from one that cannot be read.
struct SaveRead {
    std::optional<std::vector<std::uint8_t>> bytes;
    bool missing = false;
};

SaveRead ReadSave(const std::string& path, std::size_t layoutBytes) {
    // errno is cleared so that the value taken after ReadFileBytes holds only what that call set,
    // if anything; stat then tells an absent file apart from one that is there but failed.
    errno = 0;
    SaveRead read{mapfile::ReadFileBytes(path, layoutBytes)};
    const int openError = errno;
    struct stat st {};
    const bool there = ::stat(path.c_str(), &st) == 0;
    // A file counts as missing only when nothing was read, stat fails and errno is ENOENT; every
    // other failure counts as unreadable.
    read.missing = !read.bytes && !there && errno == ENOENT;
    // A good read or an absent file frees the path. A path newly held is reported once, since
    // insert succeeds only the first time.
    if (read.bytes || read.missing) {
        UnreadableSaves.erase(path);
    } else if (UnreadableSaves.insert(path).second) {
        const char* why =
            there && !S_ISREG(st.st_mode) ? "not a regular file" : std::strerror(openError ? openError : EIO);
        std::fprintf(stderr,
                     "%s: cannot be read (%s); it is kept as it is, and nothing is saved to it until it can be "
                     "read\n",
                     path.c_str(), why);
    }
    return read;
}

bool WriteSave(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (UnreadableSaves.contains(path)) {
        std::fprintf(stderr, "%s: not saved, as it could not be read; it is kept as it is\n", path.c_str());
        return false;
    }
    // The folder is created first, and EEXIST means it is already there. Either failure is
    // reported with errno's text, and the old file stays.
    if ((::mkdir(kSaveFolder, 0777) != 0 && errno != EEXIST) || !mapfile::WriteFileAtomic(path, bytes)) {
        std::fprintf(stderr, "%s: cannot be saved (%s)\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// One of the save files, by its name in the save folder.
bool IsSaveFileName(std::string_view name) {
    // Builds the full path so it can be compared with the functions that name real saves;
    // "flagB.dat" matches FlagFilePath(1).
    const std::string path = std::string(kSaveFolder) + "/" + std::string(name);
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (path == FlagFilePath(slot) || path == CountFilePath(slot)) return true;
    }
    return path == MaxProgressFilePath || path == RecordFilePath;
}

std::string SlotFilePath(const char* kind, int slot) {
    // Slot 2 of kind "count" gives savedata/countC.dat.
    return std::string(kSaveFolder) + "/" + kind + char('A' + slot) + ".dat";
}

// The record a clear of the played map competes with: the boss map's own record, or the main
// stage's; none for any other index.
std::optional<int> PlayedRecordIndex() {
    // A boss path wins over CurrentRecordIndex.
    if (const BossMap* boss = FindBossMap(StagePath)) return boss->recordIndex;
    if (CurrentRecordIndex >= 0 && CurrentRecordIndex < MainStageCount) return CurrentRecordIndex;
    return std::nullopt;
}

}  // namespace

const BossMap* FindBossMap(std::string_view path) {
    for (const BossMap& boss : BossMapTable) {
        if (path == boss.path) return &boss;
    }
    return nullptr;
}

std::int32_t SumStarCounts(std::span<const std::int32_t> counts) {
    // The sum is taken in 64 bits and clamped, so 64 damaged counts near the int32 maximum give
    // that maximum instead of wrapping.
    std::int64_t sum = 0;
    for (std::int32_t count : counts) sum += count;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::string> UnreadableSlotFiles(int slot) {
    std::vector<std::string> files;
    for (std::string path : {FlagFilePath(slot), CountFilePath(slot)}) {
        if (UnreadableSaves.contains(path)) files.push_back(std::move(path));
    }
    return files;
}

std::string FlagFilePath(int slot) { return SlotFilePath("flag", slot); }
std::string CountFilePath(int slot) { return SlotFilePath("count", slot); }

SaveSlotFlags DecodeSlotFlags(std::span<const std::uint8_t> bytes) {
    ByteCursor cursor(bytes);
    SaveSlotFlags flags;
    ReadInt(cursor, flags.started);
    ReadInt(cursor, flags.progress);
    // Only progress is clamped: a damaged 300 reads as 8, while started keeps whatever the file
    // holds.
    flags.progress = ClampProgress(flags.progress);
    return flags;
}

StarCountArray DecodeStarCounts(std::span<const std::uint8_t> bytes) {
    ByteCursor cursor(bytes);
    // Zero-filled first, so a 40-byte file fills counts 0 to 9 and leaves the rest at 0.
    StarCountArray counts{};
    for (std::int32_t& count : counts) ReadInt(cursor, count);
    return counts;
}

std::int32_t DecodeMaxProgress(std::span<const std::uint8_t> bytes) {
    ByteCursor cursor(bytes);
    std::int32_t maxProgress = 0;
    ReadInt(cursor, maxProgress);
    return ClampProgress(maxProgress);
}

RecordArray DecodeRecords(std::span<const std::uint8_t> bytes) {
    ByteCursor cursor(bytes);
    // Each field starts as NoRecord. A 100-byte file fills 8 whole records plus the score of
    // record 8.
    RecordArray records{};
    for (StageRecord& record : records) {
        ReadInt(cursor, record.score);
        ReadInt(cursor, record.time);
        ReadInt(cursor, record.stars);
    }
    return records;
}

std::vector<std::uint8_t> EncodeSlotFlags(const SaveSlotFlags& flags) {
    std::vector<std::uint8_t> out;
    PutInt32(out, flags.started);
    PutInt32(out, flags.progress);
    return out;
}

std::vector<std::uint8_t> EncodeStarCounts(const StarCountArray& counts) {
    std::vector<std::uint8_t> out;
    for (std::int32_t count : counts) PutInt32(out, count);
    return out;
}

std::vector<std::uint8_t> EncodeMaxProgress(std::int32_t maxProgress) {
    std::vector<std::uint8_t> out;
    PutInt32(out, maxProgress);
    return out;
}

std::vector<std::uint8_t> EncodeRecords(const RecordArray& records) {
    std::vector<std::uint8_t> out;
    for (const StageRecord& record : records) {
        PutInt32(out, record.score);
        PutInt32(out, record.time);
        PutInt32(out, record.stars);
    }
    return out;
}

bool LoadRecordTable() {
    const SaveRead read = ReadSave(RecordFilePath, kRecordFileBytes);
    RecordTable = read.bytes ? DecodeRecords(*read.bytes) : RecordArray{};
    // Only a missing file is created; an unreadable one keeps its contents on disk.
    if (read.missing) WriteRecords(RecordTable);
    return read.bytes.has_value();
}

bool WriteRecords(const RecordArray& records) { return WriteSave(RecordFilePath, EncodeRecords(records)); }

void RemoveStaleSaveTemporaries() {
    // With no folder there are no temporaries. Unlinking through the directory handle looks each
    // name up inside the save folder.
    DIR* folder = ::opendir(kSaveFolder);
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::optional<std::string_view> target = mapfile::TemporaryTarget(entry->d_name);
        if (target && IsSaveFileName(*target)) ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

void ReadTitleSaves(std::array<SlotSummary, SlotCount>& summaries) {
    // Reset first, so that a maximum derived from the slots starts from 0.
    MaxProgress = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        SlotSummary& summary = summaries[std::size_t(slot)];
        summary.progress = SlotNotStarted;
        if (const auto bytes = ReadSave(FlagFilePath(slot), kFlagFileBytes).bytes) {
            const SaveSlotFlags flags = DecodeSlotFlags(*bytes);
            // A slot whose flag file is missing, unreadable or has started 0 shows as not started,
            // whatever its stored progress.
            if (flags.started != 0) summary.progress = flags.progress;
        }
    }

    const SaveRead maxProgress = ReadSave(MaxProgressFilePath, kMaxProgressFileBytes);
    if (maxProgress.bytes) {
        MaxProgress = DecodeMaxProgress(*maxProgress.bytes);
    } else {
        // Without a readable flagM.dat, the highest progress among started slots is used instead;
        // it is written only when the file was missing.
        for (const SlotSummary& summary : summaries) {
            if (summary.progress != SlotNotStarted) MaxProgress = std::max(MaxProgress, summary.progress);
        }
        if (maxProgress.missing) WriteSave(MaxProgressFilePath, EncodeMaxProgress(MaxProgress));
    }

    LoadRecordTable();

    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto bytes = ReadSave(CountFilePath(slot), kCountFileBytes).bytes;
        // A slot with no readable count file shows a star total of 0.
        summaries[std::size_t(slot)].starTotal = bytes ? SumStarCounts(DecodeStarCounts(*bytes)) : 0;
    }
}

void LoadSlot(int slot) {
    // An invalid slot leaves CurrentSlot and both tables as they were.
    if (!ValidSlot(slot)) return;
    CurrentSlot = slot;

    const SaveRead flags = ReadSave(FlagFilePath(slot), kFlagFileBytes);
    SlotFlags = flags.bytes ? DecodeSlotFlags(*flags.bytes) : SaveSlotFlags{};
    if (flags.missing) WriteSave(FlagFilePath(slot), EncodeSlotFlags(SlotFlags));

    const SaveRead counts = ReadSave(CountFilePath(slot), kCountFileBytes);
    StarCountTable = counts.bytes ? DecodeStarCounts(*counts.bytes) : StarCountArray{};
    if (counts.missing) WriteSave(CountFilePath(slot), EncodeStarCounts(StarCountTable));
}

void MarkSlotStarted() {
    // A slot already started is left alone.
    if (!ValidSlot(CurrentSlot) || SlotFlags.started != 0) return;
    const SaveSlotFlags started{1, SlotFlags.progress};
    if (WriteSave(FlagFilePath(CurrentSlot), EncodeSlotFlags(started))) SlotFlags = started;
}

void ResetSlot(int slot, std::array<SlotSummary, SlotCount>& summaries) {
    if (!ValidSlot(slot)) return;
    // The title shows what the files now hold: a file that was not written keeps its part.
    SlotSummary& summary = summaries[std::size_t(slot)];
    if (WriteSave(FlagFilePath(slot), EncodeSlotFlags(SaveSlotFlags{}))) summary.progress = SlotNotStarted;
    if (WriteSave(CountFilePath(slot), EncodeStarCounts(StarCountArray{}))) summary.starTotal = 0;
}

void SaveStarCounts(std::int32_t starCount) {
    if (LessonMode || !StoryMode || FindBossMap(StagePath) || !ValidSlot(CurrentSlot)) return;
    StarCountArray counts = StarCountTable;
    if (CurrentRecordIndex >= 0 && CurrentRecordIndex < MainStageCount) {
        std::int32_t& stored = counts[std::size_t(CurrentRecordIndex)];
        // Only a higher count replaces the stored one: a stored 3 and a new 2 keeps 3.
        stored = std::max(stored, starCount);
    }
    if (WriteSave(CountFilePath(CurrentSlot), EncodeStarCounts(counts))) StarCountTable = counts;
}

void SaveWorldProgress() {
    if (LessonMode || !StoryMode) return;
    const BossMap* boss = FindBossMap(StagePath);
    if (boss && ValidSlot(CurrentSlot)) {
        const SaveSlotFlags flags{SlotFlags.started, boss->progress};
        if (WriteSave(FlagFilePath(CurrentSlot), EncodeSlotFlags(flags))) {
            SlotFlags = flags;
            // The final battle writes 8 as the maximum progress.
            std::int32_t maxProgress = FinalProgress;
            // Before the final battle, CurrentWorld moves to the boss's progress, and flagM.dat is
            // read again so the maximum written is never below the one on disk.
            if (boss->progress < FinalProgress) {
                CurrentWorld = boss->progress;
                const auto bytes = ReadSave(MaxProgressFilePath, kMaxProgressFileBytes).bytes;
                if (bytes) MaxProgress = DecodeMaxProgress(*bytes);
                maxProgress = std::max(MaxProgress, CurrentWorld);
            } else {
                // The final battle leaves the stage select on the last world.
                CurrentWorld = FinalProgress - 1;
            }
            if (WriteSave(MaxProgressFilePath, EncodeMaxProgress(maxProgress))) MaxProgress = maxProgress;
        }
    }
    // The caption is set whether or not anything was saved.
    SetWindowCaption(StageSelectCaption().c_str());
}

void SaveStageRecord(std::int32_t time, std::int32_t score, std::int32_t stars) {
    if (LessonMode || score == NoRecord) return;
    const std::optional<int> index = PlayedRecordIndex();
    if (!index) return;
    const StageRecord& stored = RecordTable[std::size_t(*index)];
    // A lower score keeps the stored record. An equal score passes this check and leaves the table
    // unchanged, but the file is still written.
    if (stored.score != NoRecord && score < stored.score) return;
    RecordArray records = RecordTable;
    // The whole record is replaced, so a higher score brings its own time and stars.
    if (stored.score == NoRecord || score > stored.score) records[std::size_t(*index)] = {score, time, stars};
    if (WriteRecords(records)) RecordTable = records;
}
