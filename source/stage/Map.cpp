/*
 * Builds a stage from a map file: Load reads and decodes it, sets the view's size and the cursor,
 * then makes three passes over the same cell indices, creating large blocks, then small blocks and
 * hazards, then items, enemies and bosses, so they enter GameWorld in that order. The passes share
 * the player, whose start, switch and poison flags some cells set, and a per-load cache of boss
 * data files. After the passes the map settings go to the player, and poison mists and switch
 * blocks take their starting states from the flags the cells set. IsStageMap checks a buffer by
 * decoding it and comparing its first stored value with the one its size implies.
 */
#include "source/stage/Map.h"

#include <map>
#include <optional>
#include <vector>

#include "formats/ByteCursor.h"
#include "source/stage/BossData.h"
#include "source/stage/BossMapBlocks.h"
#include "source/stage/Brisqa.h"
#include "source/stage/ChangingBlocks.h"
#include "source/stage/DollBlocks.h"
#include "source/stage/DoorsKeysSwitches.h"
#include "source/stage/Fennil.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Gorvy.h"
#include "source/stage/HazardsMovers.h"
#include "source/stage/Istrel.h"
#include "source/stage/Kovvi.h"
#include "source/stage/OrdinaryEnemies.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/Sorvin.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageFiles.h"
#include "source/stage/StageServices.h"
#include "source/stage/Teskel.h"
#include "source/stage/View.h"
#include "source/stage/Yarrik.h"

namespace {

// Plain Kovvi (50) and plain Istrel (60) read these shared files; their variants (54, 64) read the
// map's own file.
constexpr char kKovviData[] = "data/bossmap/kovvi.dat";
constexpr char kKnifeData[] = "data/bossmap/knife.dat";

// The path of the map being loaded and whose name it is (its own boss data file lies beside
// it), the player that its cells set up, and the boss data files read so far.
struct LoadContext {
    // The context holds a reference to Load's path argument.
    const std::string& mapPath;
    PathKind mapPathKind;
    CPlayer& player;
    std::map<std::string, std::optional<std::vector<std::int32_t>>> bossData;

    // A boss data file is read at the first boss cell that needs it; every other cell of the
    // load takes the same values. The game's own names here are ASCII, the same file whoever
    // names it.
    const std::optional<std::vector<std::int32_t>>& BossData(const std::string& path, PathKind kind = PathKind::Game) {
        // Failed reads are cached too, so a missing file is tried once per load and every later
        // cell gets the same empty result.
        auto found = bossData.find(path);
        if (found == bossData.end())
            found = bossData.emplace(path, ReadBossDataFile(path, kBossDataValues, kind)).first;
        return found->second;
    }
};

template <class T>
T& AddObject(int variant, double x, double y) {
    // Init runs after the object has been added to the world.
    T& object = GameWorld::Add(std::make_unique<T>());
    object.Init(variant, x, y);
    return object;
}

void CreateLargeCell(mapfile::CellCode code, double x, double y) {
    switch (code) {
        // Codes 1, 3 and 5 give variants 0, 1 and 2; codes 201, 203 and 205 give 6, 7 and 8.
        case 1: case 3: case 5: AddObject<CNormalBlock_B>((code - 1) / 2, x, y); break;
        case 201: case 203: case 205: AddObject<CNormalBlock_B>(6 + (code - 201) / 2, x, y); break;
        // Code 11 is code 12 with its state forced to 1 after Init.
        case 11: AddObject<CClickBlock_B>(0, x, y).state = 1; break;
        case 12: AddObject<CClickBlock_B>(0, x, y); break;
        case 15: AddObject<CClickBlock_B>(1, x, y); break;
        case 21: AddObject<CNormalGoal>(0, x, y); break;
        case 31: AddObject<CTimeBlock_B>(0, x, y); break;
        // Code 31 gives variant 0 and codes 33 to 35 give variants 1 to 3.
        case 33: case 34: case 35: AddObject<CTimeBlock_B>(code - 32, x, y); break;
        case 61: case 62: case 63: AddObject<CDoor>(code - 61, x, y); break;
        case 81: AddObject<CKowareBlockB>(0, x, y); break;
        case 91: AddObject<CKuzureBlockB>(0, x, y); break;
        case 101: AddObject<CTassikBlockB>(0, x, y); break;
        case 163: case 164: AddObject<CMoshu_M>(code - 163, x, y); break;
        case 192: case 193: case 194: case 195: AddObject<CGorvyCrystal>(code - 192, x, y); break;
        default: break;
    }
}

void CreateBlockCell(mapfile::CellCode code, double x, double y, CPlayer& player) {
    switch (code) {
        case 2: AddObject<CNormalBlock_S>(0, x, y); break;
        case 4: AddObject<CNormalBlock_S>(1, x, y); break;
        // Codes 6 to 9 give variants 2 to 5 after 2 and 4 take 0 and 1; the even codes 202 to 210
        // give 6 to 10.
        case 6: case 7: case 8: case 9: AddObject<CNormalBlock_S>(code - 4, x, y); break;
        case 202: case 204: case 206: case 208: case 210:
            AddObject<CNormalBlock_S>(6 + (code - 202) / 2, x, y);
            break;
        case 13: AddObject<CClickBlock_S>(0, x, y).state = 1; break;
        case 14: AddObject<CClickBlock_S>(0, x, y); break;
        case 16: AddObject<CClickBlock_S>(1, x, y); break;
        case 32: AddObject<CTimeBlock_S>(0, x, y); break;
        case 36: case 37: case 38: AddObject<CTimeBlock_S>(code - 35, x, y); break;
        // Code 41 gives variant 1 and 42 variant 0, while 43 and 44 give 2 and 3.
        case 41: AddObject<CNobiruBlock>(1, x, y); break;
        case 42: AddObject<CNobiruBlock>(0, x, y); break;
        case 43: case 44: AddObject<CNobiruBlock>(code - 41, x, y); break;
        case 51: AddObject<CElevator>(0, x, y); break;
        case 71: case 72: case 73: case 74:
        case 75: case 76: case 77: case 78: {
            // Each group of four runs up, right, down, left: 71 gives 8 and 74 gives 4, while 77
            // gives index 2, down, with the Sorvin kind.
            static constexpr int kDirections[] = {8, 6, 2, 4};
            const int needleKind = code < 75 ? ObjectKind::Needle : ObjectKind::SorvinNeedle;
            AddObject<CNeedle>(kDirections[(code - 71) % 4], x, y).Signal(needleKind);
            break;
        }
        case 82: AddObject<CKowareBlockS>(0, x, y); break;
        case 92: AddObject<CKuzureBlockS>(0, x, y); break;
        case 102: AddObject<CTassikBlockS>(0, x, y); break;
        case 112: case 113: case 114: case 115:
        case 116: case 117: case 118: case 119: {
            // Each colour takes two codes, off then on: 112 and 113 are colour 0 off and on, 118
            // and 119 colour 3; the flag later sets every switch block of that colour at the end
            // of Load.
            const int colour = (code - 112) / 2;
            AddObject<COnOffSwitch>(colour, x, y);
            player.SetSwitchFlag(colour, (code - 112) % 2 == 1);
            break;
        }
        case 122: case 123: case 124: case 125: AddObject<COnOffSwitchBlock>(code - 122, x, y); break;
        case 131: AddObject<CBaneBlock>(0, x, y); break;
        case 141: case 142: AddObject<CYarrikBlock>(code - 141, x, y); break;
        case 152: case 153:
            AddObject<CPoisonSwitch>(0, x, y);
            // Codes 152 and 153 each set the flag, so the last poison switch in scan order decides
            // it.
            player.poison = code == 153 ? 1 : 0;
            break;
        case 161: AddObject<CSkivBlock>(0, x, y); break;
        case 171: AddObject<CRiver>(0, x, y); break;
        case 172: AddObject<CAxe>(0, x, y); break;
        case 173: AddObject<CBridge>(0, x, y); break;
        case 174: AddObject<CYougan>(0, x, y); break;
        case 182: case 183: case 184: case 185: AddObject<CGorvyBlock>(code - 182, x, y); break;
        case 221: case 222: AddObject<CFennilSwitch>(code - 221, x, y); break;
        default: break;
    }
}

// A walking enemy of kinds 20 to 23; it has no Init, so its fields are set here.
void AddWalker(int kind, int contactClass, bool walkingLeft, double x, double y) {
    // Position and next position are set together; a walker going right keeps whatever direction
    // and speed CEnemy starts with.
    CEnemy& enemy = GameWorld::Add(std::make_unique<CEnemy>());
    enemy.x = enemy.nextX = static_cast<float>(x);
    enemy.y = enemy.nextY = static_cast<float>(y);
    enemy.kind = kind;
    enemy.contactClass = contactClass;
    if (walkingLeft) {
        enemy.direction = 4;
        enemy.vx = -1.0f;
    }
}

template <class T>
T& AddEnemy(int argument, double x, double y) {
    T& enemy = GameWorld::Add(std::make_unique<T>());
    enemy.Init(argument, x, y);
    return enemy;
}

// A boss: a variant kind is stored before Init, which keeps or normalises it; the scene is told
// the kind of the cell.
template <class T>
T& AddBoss(int bossKind, bool variantKind, int argument, double x, double y) {
    T& boss = GameWorld::Add(std::make_unique<T>());
    // Init may overwrite the stored variant kind, as CKovvi's always does.
    if (variantKind) boss.kind = bossKind;
    boss.Init(argument, x, y);
    // The scene gets the cell's kind even when Init has changed the object's kind.
    StageServices::Current().SetBossFlag(bossKind);
    return boss;
}

void AddKovvi(int bossKind, const std::optional<std::vector<std::int32_t>>& data, double x, double y) {
    // The boss is placed with argument 0 first, then the two set-point calls store its teleport
    // targets; its three ices start at the origin, inactive until conjured.
    CKovvi& boss = AddBoss<CKovvi>(bossKind, bossKind != 50, 0, x, y);
    const KovviPoints points = KovviPointsFrom(data);
    boss.Init(CKovvi::kSetPoint1, points.point1X, points.point1Y);
    boss.Init(CKovvi::kSetPoint2, points.point2X, points.point2Y);
    for (int index = 0; index < 3; ++index) AddEnemy<CKovviIce>(index, 0.0, 0.0);
}

void AddIstrel(int bossKind, const std::optional<std::vector<std::int32_t>>& data, double x, double y) {
    AddBoss<CIstrel>(bossKind, bossKind != 60, 0, x, y);
    // A knife entry whose direction is 0 still adds an enemy, left unset and inactive.
    for (const KnifePlacement& knife : KnivesFrom(data))
        AddEnemy<CIstrelKnife>(knife.direction, knife.x, knife.y);
}

void AddFennil(int bossKind, double x, double y) {
    AddBoss<CFennil>(bossKind, bossKind != 140, 1, x, y);
    // Ten of each are added at the origin for this boss.
    for (int i = 0; i < 10; ++i) AddEnemy<COnmyo>(0, 0.0, 0.0);
    for (int i = 0; i < 10; ++i) AddEnemy<COfuda>(0, 0.0, 0.0);
}

// The map's own data file; a path too short to name one reads as a missing file.
std::string OwnDataPathOr(const std::string& mapPath) {
    return OwnBossDataPath(mapPath).value_or(std::string());
}

void CreateObjectCell(mapfile::CellCode code, double x, double y, LoadContext& context) {
    CPlayer& player = context.player;
    switch (code) {
        case 1: case 2: case 3: AddObject<CKeyObj>(code - 1, x, y); break;
        case 100: AddObject<CStarObj>(0, x, y); break;
        case 11: case 12: {
            const bool left = code == 12;
            // Code 11 starts the player facing right and 12 left; a later start cell overrides an
            // earlier one.
            player.facing = left ? 1 : 0;
            player.direction = left ? 4 : 6;
            player.vx = left ? -player.walkSpeed : player.walkSpeed;
            player.x = player.nextX = static_cast<float>(x);
            player.y = player.nextY = static_cast<float>(y);
            player.goal = 0;
            break;
        }
        // Codes 20 to 23 walk right with contact classes 0, 0, 1, 1; codes 24 to 27 are the same
        // kinds walking left.
        case 20: case 21: AddWalker(code, 0, false, x, y); break;
        case 22: case 23: AddWalker(code, 1, false, x, y); break;
        case 24: case 25: AddWalker(code - 4, 0, true, x, y); break;
        case 26: case 27: AddWalker(code - 4, 1, true, x, y); break;
        // Codes 31 to 33 give variants 0 to 2 with contact class 2, and 34 to 36 variants 3 to 5
        // with class 3.
        case 31: case 32: case 33: AddEnemy<CKinokoObj>(code - 31, x, y).contactClass = 2; break;
        case 34: case 35: case 36: AddEnemy<CKinokoObj>(code - 31, x, y).contactClass = 3; break;
        case 41: case 42: case 43: case 44: AddEnemy<CSorvinObj>(code - 41, x, y).contactClass = 4; break;
        case 50: AddKovvi(50, context.BossData(kKovviData), x, y); break;
        // The variant reads the file beside the map with the map's own path kind.
        case 54: AddKovvi(54, context.BossData(OwnDataPathOr(context.mapPath), context.mapPathKind), x, y); break;
        case 60: AddIstrel(60, context.BossData(kKnifeData), x, y); break;
        case 64: AddIstrel(64, context.BossData(OwnDataPathOr(context.mapPath), context.mapPathKind), x, y); break;
        case 71: case 72: case 73: case 74: AddEnemy<CYousei>(code - 71, x, y); break;
        case 80: AddBoss<CYarrik>(80, false, 0, x, y); break;
        case 82: AddBoss<CYarrik>(82, true, 0, x, y); break;
        case 90: case 91: AddEnemy<CPoisonMist>(code - 90, x, y).contactClass = 90; break;
        case 110: AddBoss<CBrisqa>(110, false, 0, x, y); break;
        case 112: case 114: AddBoss<CBrisqa>(code, true, 0, x, y); break;
        // Codes 121 and 122 give kind 120 with arguments 0 and 1; 125 and 126 store the variant
        // kind 124 with the same arguments.
        case 121: case 122: AddBoss<CTeskel>(120, false, code - 121, x, y); break;
        case 125: case 126: AddBoss<CTeskel>(124, true, code - 125, x, y); break;
        case 130: AddBoss<CGorvy>(130, false, 1, x, y); break;
        case 132: case 134: AddBoss<CGorvy>(code, true, 1, x, y); break;
        case 140: AddFennil(140, x, y); break;
        case 146: AddFennil(146, x, y); break;
        default: break;
    }
}

}  // namespace

std::optional<mapfile::MapFile> DecodeStageMap(std::span<const std::uint8_t> bytes) {
    const mapfile::MapSettings defaults{};  // 2400, 2400, 10, 300, 0, 0, 0
    auto map = mapfile::DecodeMap(bytes, defaults);
    // Either a failed decode or a grid wider or taller than kMaxCells cells yields no map.
    if (!map || map->Columns() > CMap01_1::kMaxCells || map->Rows() > CMap01_1::kMaxCells) return std::nullopt;
    return map;
}

bool IsStageMap(std::span<const std::uint8_t> bytes) {
    const auto map = DecodeStageMap(bytes);
    if (!map) return false;
    std::int32_t stored = 0;
    // The first four bytes hold a value that must equal the one derived from the map's width and
    // height; if they cannot be read the value stays 0.
    ByteCursor(bytes).I32(stored);  // the header the map was decoded from holds it
    return stored == mapfile::TextOffset(map->width, map->height);
}

void CMap01_1::Load(const std::string& path, PathKind kind) {
    // The player is replaced and reset before the file is read, so even a load that fails leaves a
    // fresh player.
    GameWorld::player = std::make_unique<CPlayer>();
    CPlayer& player = *GameWorld::player;
    player.Reset();

    // A larger map than the grid holds is refused whatever follows, so no more of the file is read.
    const auto bytes = ReadStageFile(path, kStageMapBytes, kind);
    const auto map = bytes ? DecodeStageMap(*bytes) : std::nullopt;
    if (!map) return;

    // Width and height are in pixels.
    View.MapWidthPx = map->width;
    View.MapHeightPx = map->height;
    const mapfile::MapSettings& settings = map->settings;
    cursorX = settings.cursorX;
    cursorY = settings.cursorY;

    // The boss data cache starts empty on every load.
    LoadContext context{path, kind, player, {}};
    const std::int32_t columns = map->Columns();
    const std::size_t cells = map->largeLayer.size();
    // Each cell is 40 pixels square: with 60 columns, index 125 is column 5, row 2, at (200, 80);
    // all three layers are indexed with the large layer's cell count.
    const auto cellX = [&](std::size_t i) { return 40.0 * double(std::int32_t(i) % columns); };
    const auto cellY = [&](std::size_t i) {
        const std::int32_t row = std::int32_t(i) / columns;
        return 40.0 * double(row);
    };
    // The large layer goes first, then the block layer, then the object layer, each in cell order.
    for (std::size_t i = 0; i < cells; ++i) CreateLargeCell(map->largeLayer[i], cellX(i), cellY(i));
    for (std::size_t i = 0; i < cells; ++i)
        CreateBlockCell(map->blockLayer[i], cellX(i), cellY(i), player);
    for (std::size_t i = 0; i < cells; ++i)
        CreateObjectCell(map->objectLayer[i], cellX(i), cellY(i), context);

    // The mouse is moved only when the map stores a cursor position.
    if (cursorX != mapfile::kNoCursor)
        StageServices::Current().WarpMouse(static_cast<float>(cursorX), static_cast<float>(cursorY));

    player.timeLeft = player.timeLimit = settings.timeLimit;
    // A time limit of 0 means the stage has no limit.
    player.hasLimit = settings.timeLimit != 0 ? 1 : 0;
    player.par = settings.par;
    player.background = settings.background;
    player.music = settings.music;
    player.starTotal = settings.starCount;

    for (const auto& enemy : GameWorld::enemies)
        if (enemy->kind == ObjectKind::PoisonMist) enemy->active = player.poison != 0 ? 1 : 0;
    for (const auto& object : GameWorld::objects) {
        if (object->kind != ObjectKind::SwitchBlock) continue;
        const int colour = object->GetVariant();
        // Switch blocks whose colour is out of range keep the state their Init gave them.
        if (colour >= 0 && colour < CPlayer::kSwitchColours)
            object->state = player.SwitchFlag(colour) ? 1 : 0;
    }
}
