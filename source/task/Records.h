#pragma once
// The records screen: one world at a time, its eight main stages and its boss map with their
// best results (name, stars, time, score and rank letter, or a piece saying there is none).
// Two arrows page through the worlds; Esc or a right click fades out to the title. It reads
// the records file itself, holding each main-stage record to the rule that a score above 99
// needs every star of its map.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/task/SaveFiles.h"
#include "source/task/ShellSheet.h"
#include "zql/schedule/Function.h"

class CFont;
class CFontSprite2D;
class CSprite2D;
class CTexture;

// The records of maps listed with the star totals given (none for a map whose count cannot
// be read): a main-stage record whose score is 100 or more (and not NoRecord) with stars that
// differ from its map's total gets 99. True when one changed.
bool RepairRecords(std::span<StageRecord> records, std::span<const std::optional<std::int32_t>> starTotals);

// The boss row's name: the first line of a boss map's text without the world prefix the
// screen drops (8 bytes, 14 in the last world); a two-byte character that the prefix would
// cut in half goes with it.
std::string_view BossRowName(std::string_view text, int world);

class CTaskRank final : public zql::schedule::CFunction {
public:
    static CTaskRank* Current;
    static constexpr int kWorlds = 8;
    static constexpr int kFadeFrames = 25;

    using Sheet = ShellSheet;

    CTaskRank();
    ~CTaskRank() override;

    void OnStart() override;
    void OnEnd() override;
    void Update(std::uint32_t phaseBit) override;

    void Step();

    // Texts of the shown world's eight main maps (0 to 7) and of its boss map (8).
    std::array<std::string, 9> stageTexts;
    std::vector<std::string> mapNames;
    // Star count of each of the first 64 listed main maps; none where it cannot be read.
    std::array<std::optional<std::int32_t>, 64> starTotals;
    int fade = 0;
    int leaving = 0;
    int world = 0;
    int hover = 0;

    // The glyphs of the shown world's names.
    const CFontSprite2D* NameGlyphs() const { return glyphs_; }

private:
    void Load();
    void LoadRecords();
    void LoadWorldTexts();
    void ReleaseResources();
    void HandleInput();
    void Draw();
    void DrawNumber(int value, float right, float y);
    void DrawRank(std::int32_t score, float y);

    CFont* font_ = nullptr;
    CFontSprite2D* glyphs_ = nullptr;
    Sheet records_, doll_, black_;
};
