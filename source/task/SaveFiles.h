#pragma once
// The save files in "savedata" beside the program and the tables that mirror them.
//
// Each slot A to D has a flag file (int32 started, int32 progress 0 to 8) and a count file
// (64 int32 star counts, world x 8 + stage). All slots share "flagM.dat" (int32, the highest
// progress any slot reached) and "flagS.dat" (144 records of int32 score, time, stars).
// Integers are little-endian; no file has a header.
//
// Reading never fails: a missing field reads as its default (records NoRecord, counts and
// flags 0) and progress is clamped to 0..8. A file that is there but cannot be read (no
// permission, not a regular file, a read error) also gives the defaults, but only in memory:
// it is held in UnreadableSaves and never written while held, so that nothing saved on those
// defaults can wipe what it holds. Writing creates the folder when it is missing and replaces
// a file whole and atomically; a write that fails leaves the old file and the tables as they
// were. Every file that cannot be read or saved is named in one line on standard error.

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/task/StageScore.h"

struct StageRecord {
    std::int32_t score = NoRecord;
    std::int32_t time = NoRecord;
    std::int32_t stars = NoRecord;
};

struct SaveSlotFlags {
    std::int32_t started = 0;
    std::int32_t progress = 0;
};

// What the title shows of a slot: its progress (SlotNotStarted for an empty slot) and the
// sum of its star counts.
inline constexpr std::int32_t SlotNotStarted = 255;
struct SlotSummary {
    std::int32_t progress = SlotNotStarted;
    std::int32_t starTotal = 0;
};

inline constexpr int SlotCount = 4;
inline constexpr int MainStageCount = 64;
inline constexpr int RecordCount = 144;
inline constexpr std::int32_t FinalProgress = 8;

using RecordArray = std::array<StageRecord, RecordCount>;
using StarCountArray = std::array<std::int32_t, MainStageCount>;

// Records of every stage in any slot: 0 to 63 the main stages, 64 to 71 the boss maps.
extern RecordArray RecordTable;
// The current slot's star counts: 0 never cleared, else the best stars collected plus one.
extern StarCountArray StarCountTable;
extern SaveSlotFlags SlotFlags;
extern std::int32_t MaxProgress;
// The slot in use, 0 to 3 (set by the title).
extern int CurrentSlot;
// Save files, by path, that were there but could not be read when last read. A later reading
// that succeeds, or finds the file gone, frees one.
extern std::set<std::string> UnreadableSaves;

// The files of a slot, its flag file and then its count file, that are held unreadable.
std::vector<std::string> UnreadableSlotFiles(int slot);

struct BossMap {
    const char* path;
    int recordIndex;
    std::int32_t progress;  // written to the slot when the boss is beaten
    std::int32_t starThreshold;  // stars of the world that open its boss panel
    const char* script;  // the boss's introduction
};
extern const std::array<BossMap, 8> BossMapTable;

// The boss map with exactly this path, or null.
const BossMap* FindBossMap(std::string_view path);

// Sum of star counts, held within the int range whatever a damaged file holds.
std::int32_t SumStarCounts(std::span<const std::int32_t> counts);

std::string FlagFilePath(int slot);
std::string CountFilePath(int slot);
inline constexpr char MaxProgressFilePath[] = "savedata/flagM.dat";
inline constexpr char RecordFilePath[] = "savedata/flagS.dat";
inline constexpr std::size_t kRecordFileBytes = 12 * RecordCount;

// The byte layouts, apart from the disk.
SaveSlotFlags DecodeSlotFlags(std::span<const std::uint8_t> bytes);
StarCountArray DecodeStarCounts(std::span<const std::uint8_t> bytes);
std::int32_t DecodeMaxProgress(std::span<const std::uint8_t> bytes);
RecordArray DecodeRecords(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeSlotFlags(const SaveSlotFlags& flags);
std::vector<std::uint8_t> EncodeStarCounts(const StarCountArray& counts);
std::vector<std::uint8_t> EncodeMaxProgress(std::int32_t maxProgress);
std::vector<std::uint8_t> EncodeRecords(const RecordArray& records);

// Fills RecordTable from the records file: its defaults when the file cannot be read, and
// when it is missing, which also creates it. True when the table came from the file.
bool LoadRecordTable();

// Writes the records file whole, making the save folder when it is missing; false when the
// file could not be written or is held unreadable.
bool WriteRecords(const RecordArray& records);

// Removes the temporary files that saves cut short (the game killed between writing and
// renaming) left in the save folder, those named after a save file only. For the start of the
// game: the program folder's lock then keeps any other game off these files, so none of them
// is being written.
void RemoveStaleSaveTemporaries();

// The title's reading, each time it starts: the four summaries, MaxProgress and RecordTable;
// "flagM.dat" and "flagS.dat" are created when missing, the slots' files are not.
void ReadTitleSaves(std::array<SlotSummary, SlotCount>& summaries);

// Makes `slot` current and loads its flags and star counts, creating its missing files.
void LoadSlot(int slot);

// Marks the current slot started (a new game), keeping its progress.
void MarkSlotStarted();

// Empties a slot's files, and the part of its summary that each file written holds; records
// and MaxProgress stay.
void ResetSlot(int slot, std::array<SlotSummary, SlotCount>& summaries);

// The writers after a clear, called in this order and never in lesson mode (they write
// nothing there either). `starCount` is the stars collected plus one for the clear.
void SaveStarCounts(std::int32_t starCount);
// Story mode: a beaten boss advances the slot, CurrentWorld and MaxProgress; the window then
// shows the stage select's caption.
void SaveWorldProgress();
// Keeps the better-scoring record of the played stage; a score of NoRecord writes nothing.
void SaveStageRecord(std::int32_t time, std::int32_t score, std::int32_t stars);
