#pragma once
// The sprite sheets that stage bodies draw into, by name, and the quads they queue. The
// in-stage scene implements it over its sheet pairs (a sheet it has not loaded draws nothing);
// tests attach a recorder. Stage code never sees the kit.

#include <cstdint>

// The scene's sheets in the order it keeps them.
enum class StageSheet {
    Background,
    Panel,         // window2
    PauseMenu,     // Msubmenu
    StageEffect,
    Black,
    Doll,          // tassik
    Player,        // nelet
    Enemies,       // kedama
    ChipsLarge,    // MapChip_L
    ChipsSmall,    // MapChip_S
    Partner,       // sorvin
    Kovvi,
    Istrel,
    IstrelEffect,
    Circle,        // jin, additive
    Fairies,       // yousei
    Yarrik,        // yarrset
    YarrikEffect,  // yarr_effect
    Brisqa,        // nuroset
    Teskel,        // skivset
    Gorvy,         // gorvyset
    Fennil,        // fennilset
};
inline constexpr int kStageSheetCount = 22;

// A rectangle in pixels: a source rectangle on a sheet or a destination on the screen.
struct StageRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

class StageCanvas {
public:
    static constexpr float kDepth = 32767.0f;
    static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

    virtual ~StageCanvas() = default;

    // Queues `src` of the sheet drawn over `dst` (client pixels) at depth z, times colour (ARGB).
    virtual void DrawRect(StageSheet sheet, const StageRect& dst, const StageRect& src, float z = kDepth,
                          std::uint32_t colour = kWhite) = 0;
    // The same quad turned by angle (low 16 bits, 65536 to a turn, clockwise) about its centre.
    virtual void DrawRectRotated(StageSheet sheet, const StageRect& dst, const StageRect& src, std::uint32_t angle,
                                 float z = kDepth, std::uint32_t colour = kWhite) = 0;

    // The attached scene's canvas, or one that draws nothing.
    static StageCanvas& Current();
    // Attaches `canvas` (null detaches); the caller keeps ownership.
    static void Attach(StageCanvas* canvas);
};
