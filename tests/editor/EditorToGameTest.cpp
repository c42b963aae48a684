// A map made with the editor plays in the game: every palette place painted on a large map,
// saved by the editor and loaded by the game's stage loader, lands as the body its code makes,
// in its own cell, with the map's settings, the doll's start and the comment.
#include <gtest/gtest.h>

#include <filesystem>
#include <typeindex>
#include <typeinfo>

#include "editor/src/MapDocument.h"
#include "formats/mapfile/MapFileIo.h"
#include "formats/TextConv.h"
#include "source/stage/BossMapBlocks.h"
#include "source/stage/Brisqa.h"
#include "source/stage/ChangingBlocks.h"
#include "source/stage/DoorsKeysSwitches.h"
#include "source/stage/Fennil.h"
#include "source/stage/Gorvy.h"
#include "source/stage/HazardsMovers.h"
#include "source/stage/Istrel.h"
#include "source/stage/Kovvi.h"
#include "source/stage/Map.h"
#include "source/stage/OrdinaryEnemies.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/Sorvin.h"
#include "source/stage/Teskel.h"
#include "source/stage/Yarrik.h"
#include "tests/stage/support/StageFixture.h"

namespace stagetest {
namespace {

using editor::LayerKey;
using editor::PaletteId;

// The body a palette code makes; the player's start (11, 12) makes none of its own.
std::optional<std::type_index> BodyOf(std::int32_t layer, std::int32_t value) {
    // Each layer is matched separately because one value means different bodies on different
    // layers: 1 makes a CNormalBlock_B on the large layer but a CKeyObj on the object layer. Any
    // value not listed returns nullopt, which the test treats as a failure.
    if (layer == editor::kLargeLayer) {
        switch (value) {
            case 1: case 3: case 5: case 201: case 203: case 205: return typeid(CNormalBlock_B);
            case 11: case 12: case 15: return typeid(CClickBlock_B);
            case 31: case 33: case 34: case 35: return typeid(CTimeBlock_B);
            case 61: case 62: case 63: return typeid(CDoor);
            case 81: return typeid(CKowareBlockB);
            case 91: return typeid(CKuzureBlockB);
            case 163: case 164: return typeid(CMoshu_M);
            case 192: case 193: case 194: case 195: return typeid(CGorvyCrystal);
            default: break;
        }
    } else if (layer == editor::kBlockLayer) {
        switch (value) {
            case 2: case 4: case 6: case 8: case 9: case 202: case 204: case 206: case 208: case 210:
                return typeid(CNormalBlock_S);
            case 13: case 14: case 16: return typeid(CClickBlock_S);
            case 32: case 36: case 37: case 38: return typeid(CTimeBlock_S);
            case 41: case 42: case 43: case 44: return typeid(CNobiruBlock);
            case 51: return typeid(CElevator);
            case 71: case 72: case 73: case 74: case 75: case 76: case 77: case 78: return typeid(CNeedle);
            case 82: return typeid(CKowareBlockS);
            case 92: return typeid(CKuzureBlockS);
            case 112: case 113: case 114: case 115: case 116: case 117: case 118: case 119:
                return typeid(COnOffSwitch);
            case 122: case 123: case 124: case 125: return typeid(COnOffSwitchBlock);
            case 131: return typeid(CBaneBlock);
            case 141: case 142: return typeid(CYarrikBlock);
            case 152: case 153: return typeid(CPoisonSwitch);
            case 161: return typeid(CSkivBlock);
            case 171: return typeid(CRiver);
            case 182: case 183: case 184: case 185: return typeid(CGorvyBlock);
            case 221: case 222: return typeid(CFennilSwitch);
            default: break;
        }
    } else {
        switch (value) {
            case 1: case 2: case 3: return typeid(CKeyObj);
            case 100: return typeid(CStarObj);
            case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: return typeid(CEnemy);
            case 31: case 32: case 33: case 34: case 35: case 36: return typeid(CKinokoObj);
            case 41: case 42: case 43: return typeid(CSorvinObj);
            case 71: case 72: case 73: case 74: return typeid(CYousei);
            case 90: case 91: return typeid(CPoisonMist);
            case 54: return typeid(CKovvi);
            case 64: return typeid(CIstrel);
            case 82: return typeid(CYarrik);
            case 112: return typeid(CBrisqa);
            case 125: case 126: return typeid(CTeskel);
            case 132: return typeid(CGorvy);
            case 146: return typeid(CFennil);
            default: break;
        }
    }
    return std::nullopt;
}

// One painted palette place: the layer and value its palette entry carries, and the map cell it
// was put in.
struct Painted {
    std::int32_t layer, value;
    int column, row;
};

// Scrolls the view until the cell is in it and clicks it.
void PutAtCell(editor::MapDocument& doc, int column, int row) {
    // The view cannot scroll past the map's last full view, so the wanted scroll is capped at the
    // cell count minus the view size. The click goes to the cell's centre relative to the view,
    // e.g. column 5 with the view at column 3 gives x = (5 - 3) * 40 + 20 = 100.
    const auto [columns, rows] = doc.GetCellCount();
    const int wantColumn = std::min(column, columns - editor::kViewColumns);
    const int wantRow = std::min(row, rows - editor::kViewRows);
    while (doc.ScrollColumn() < wantColumn) doc.ScrollRight();
    while (doc.ScrollColumn() > wantColumn) doc.ScrollLeft();
    while (doc.ScrollRow() < wantRow) doc.ScrollDown();
    while (doc.ScrollRow() > wantRow) doc.ScrollUp();
    // ASSERT inside a void helper only returns from the helper, so callers see the failure but
    // keep running.
    ASSERT_TRUE(doc.PutChip((column - doc.ScrollColumn()) * 40 + 20, (row - doc.ScrollRow()) * 40 + 20));
}

using EditorToGame = StageTest;

TEST_F(EditorToGame, EveryPalettePlaceLandsInTheGameAsItsBody) {
    editor::MapDocument doc;
    // The map is large enough for the spread used below: columns 0 to 58 and rows 1, 3, 5 and 7
    // for the 118 painted places.
    ASSERT_TRUE(doc.ResizeMap(2400, 1600));
    std::vector<Painted> painted;
    int next = 0;
    for (PaletteId id : {PaletteId::kChips40, PaletteId::kChips80}) {
        const editor::ChipPalette& palette = doc.Palette(id);
        const auto& entries = palette.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Places holding value 0 are empty and are skipped, so next counts only places that
            // were painted.
            if (entries[i].value == 0) continue;
            const int n = palette.PlacesPerRow();
            // Place i sits at grid column i % n and row i / n, and the click falls 3 pixels inside
            // that place's square.
            ASSERT_TRUE(doc.ClickPalette(id, int(i) % n * palette.Cell() + 3, int(i) / n * palette.Cell() + 3));
            // Every other cell of every other row, spread over the whole map.
            const int column = next % 30 * 2, row = next / 30 * 2 + 1;
            ++next;
            PutAtCell(doc, column, row);
            painted.push_back({entries[i].layerKey, entries[i].value, column, row});
        }
    }
    ASSERT_EQ(painted.size(), 94u + 24u) << "the places of both palettes that hold a chip";
    // The test expects these four values back as the player's par (12), time limit (250),
    // background (3) and music (4).
    doc.ApplyConfigDialog("12", "250", "3", "4");
    // The doll's position must come back as the map's cursor and as a single mouse warp to (100,
    // 200).
    doc.ApplyDollDialog("100", "200");
    doc.SetDollNotSet(false);
    const std::string comment = Utf8ToSjis("編集したステージ\r\nです");
    doc.ApplyCommentDialog(comment);
    std::filesystem::create_directories("data/mainmap");
    ASSERT_TRUE(doc.SaveMap("data/mainmap/1-1.bin"));

    LoadStage("data/mainmap/1-1.bin");

    const CPlayer& player = *GameWorld::player;
    const Painted* lastStart = nullptr;
    for (const Painted& cell : painted) {
        SCOPED_TRACE(std::to_string(cell.layer) + ":" + std::to_string(cell.value));
        const float x = float(cell.column * 40), y = float(cell.row * 40);
        // The start codes are only remembered here, and the test expects the player to stand at
        // the last one painted.
        if (cell.layer == editor::kObjectLayer && (cell.value == 11 || cell.value == 12)) {
            lastStart = &cell;
            continue;
        }
        const auto body = BodyOf(cell.layer, cell.value);
        ASSERT_TRUE(body.has_value());
        // A body counts only when its exact dynamic type matches and it sits at the cell's pixel
        // position. Objects may also sit one cell lower (y + 40), enemies only exactly. Exactly
        // one match is required, so a duplicate or a body in the wrong cell fails.
        int found = 0;
        for (const auto& object : GameWorld::objects) {
            const CBase_Object& o = *object;
            if (std::type_index(typeid(o)) == *body && object->x == x && (object->y == y || object->y == y + 40))
                ++found;
        }
        for (const auto& enemy : GameWorld::enemies) {
            const CEnemyBASE& e = *enemy;
            if (std::type_index(typeid(e)) == *body && enemy->x == x && enemy->y == y) ++found;
        }
        EXPECT_EQ(found, 1) << "in cell " << cell.column << ", " << cell.row;
    }
    ASSERT_NE(lastStart, nullptr);
    EXPECT_EQ(player.x, float(lastStart->column * 40));
    EXPECT_EQ(player.y, float(lastStart->row * 40));

    EXPECT_EQ(player.par, 12);
    EXPECT_EQ(player.timeLimit, 250);
    EXPECT_EQ(player.background, 3);
    EXPECT_EQ(player.music, 4);
    EXPECT_EQ(player.starTotal, 1);
    EXPECT_EQ(CurrentStage::map->cursorX, 100);
    EXPECT_EQ(CurrentStage::map->cursorY, 200);
    EXPECT_EQ(scene.Calls("WarpMouse"), (std::vector<RecordingServices::Call>{{"WarpMouse", 100.0f, 200.0f}}));
    // The comment is read back from the file's trailer and must equal the Shift JIS bytes given,
    // CR LF included.
    const auto trailer = mapfile::ReadMapTrailer("data/mainmap/1-1.bin");
    ASSERT_TRUE(trailer.has_value());
    EXPECT_EQ(trailer->text, comment);
}

}  // namespace
}  // namespace stagetest
