// The in-stage scene's start and end: the stage text and caption, music and sheets by the
// map's numbers, boss flags and their sheets, the first camera, the sound ids, and a clean end.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/render/Texture.h"
#include "kit/sound/KitSound.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Map.h"
#include "source/stage/View.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/MapBuilder.h"

namespace scenetest {
namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

const std::string kTitle = "Sorvin and Nelet V1.11b";

// Nelet on a floor of a 16 x 12 map.
MapBuilder SmallStage() {
    return MapBuilder().Legend('N', 11).Legend('#', 2).Draw(Layer::Object, {"", "", "", "", "", "", "", "", "", "..N"})
        .Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "################"});
}

class SceneLifecycle : public SceneTest {};

TEST_F(SceneLifecycle, StartSetsTheCaptionPlaysTheMusicAndOpensTheIntro) {
    SmallStage().Text("First Steps\r\nWalk right.").Write("data/mainmap/1-1.bin");
    SceneStepper stage("data/mainmap/1-1.bin");

    EXPECT_EQ(kit::headless::Captions().back(), kTitle + "\x81\x40-First Steps\r-");
    EXPECT_STREQ(stage.Scene().stageText.data(), "First Steps\r\nWalk right.");
    EXPECT_EQ(stage.Scene().ViewMode, CTaskMain::IntroRising);
    EXPECT_FALSE(View.StageRunning);
    EXPECT_EQ(stage.Scene().resultTime, 2943);
    EXPECT_EQ(stage.Scene().score, 2943);
    ASSERT_FALSE(stage.SoundLog().empty());
    EXPECT_EQ(stage.SoundLog()[0].slot, 0);  // the music, from the start
    for (int slot = 1; slot < CTaskMain::kSoundSlots; ++slot)
        EXPECT_NE(stage.Scene().SoundHandle(slot), -1) << "slot " << slot;
    for (StageSheet always : {StageSheet::Background, StageSheet::Panel, StageSheet::PauseMenu, StageSheet::StageEffect,
                              StageSheet::Black, StageSheet::Doll, StageSheet::Player, StageSheet::Enemies,
                              StageSheet::ChipsLarge, StageSheet::ChipsSmall, StageSheet::Partner, StageSheet::Fairies})
        EXPECT_NE(stage.Scene().Sheet(always).texture, nullptr) << static_cast<int>(always);
    for (StageSheet boss : {StageSheet::Kovvi, StageSheet::Istrel, StageSheet::Circle, StageSheet::Gorvy})
        EXPECT_EQ(stage.Scene().Sheet(boss).sprite, nullptr) << static_cast<int>(boss);
}

// The stage text comes from the trailer only where the trailer lies inside the file.
TEST_F(SceneLifecycle, StageTextCases) {
    struct Case {
        const char* what;
        std::string text;
        std::string storedText;  // what the scene keeps
        std::string name;        // what the caption shows
    };
    const std::string longName(120, 'n');
    const std::string longText(300, 't');
    const Case cases[] = {
        {"empty text", "", "", ""},
        {"no line feed", "Only a name", "Only a name", "Only a name"},
        {"name cut to 99 bytes", longName + "\r\nrest", (longName + "\r\nrest"), longName.substr(0, 99)},
        {"text cut to 255 bytes", longText, longText.substr(0, 255), longText.substr(0, 99)},
        // A lead byte left alone would take the caption's hyphen as its trail byte.
        {"name ending in a lone lead byte", "Name\x82\nrest", "Name\x82\nrest", "Name"},
        // The usual layout: the lone byte would pair with the carriage return, which stays.
        {"name ending in a lone lead byte before CR LF", "Name\x82\r\nrest", "Name\x82\r\nrest", "Name\r"},
        {"name cut inside a two-byte character", longName.substr(0, 98) + "\x82\xA0\n", longName.substr(0, 98) + "\x82\xA0\n",
         longName.substr(0, 98)},
        {"a two-byte character ending the name is kept", "Name\x82\xA0\n", "Name\x82\xA0\n", "Name\x82\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallStage().Text(c.text).Write("data/mainmap/t.bin");
        SceneStepper stage("data/mainmap/t.bin");
        EXPECT_EQ(std::string(stage.Scene().stageText.data()), c.storedText);
        EXPECT_EQ(kit::headless::Captions().back(), kTitle + "\x81\x40-" + c.name + "-");
    }
}

TEST_F(SceneLifecycle, DamagedOrMissingTrailerGivesAnEmptyName) {
    std::vector<std::uint8_t> bytes = SmallStage().Text("Name").Bytes();
    // The text length claims far more bytes than the file holds.
    const std::size_t n = bytes.size() - 4 - 4;
    bytes[n] = 0xFF;
    bytes[n + 1] = 0xFF;
    bytes[n + 2] = 0xFF;
    bytes[n + 3] = 0x7F;
    stagetest::WriteBytes("data/mainmap/bad.bin", bytes);
    for (const char* path : {"data/mainmap/bad.bin", "data/mainmap/missing.bin"}) {
        SCOPED_TRACE(path);
        SceneStepper stage(path);
        EXPECT_EQ(stage.Scene().stageText[0], '\0');
        EXPECT_EQ(kit::headless::Captions().back(), kTitle + "\x81\x40--");
    }
}

// A 64 GiB sparse map whose text claims 2 GiB plays like a small one: the loader reads its
// layers and settings, the scene the 255 bytes of text it keeps.
TEST_F(SceneLifecycle, AHugeSparseMapIsReadOnlyAsFarAsItsLayoutNeeds) {
    std::vector<std::uint8_t> bytes = SmallStage().Text("Huge\r\nmap").Bytes();
    const std::uint8_t claim[] = {0xFF, 0xFF, 0xFF, 0x7F};
    std::copy(std::begin(claim), std::end(claim), bytes.begin() + 2372);
    stagetest::WriteBytes("data/mainmap/huge.bin", bytes);
    std::filesystem::resize_file("data/mainmap/huge.bin", std::uintmax_t{64} << 30);
    SceneStepper stage("data/mainmap/huge.bin");
    EXPECT_STREQ(stage.Scene().stageText.data(), "Huge\r\nmap");
    EXPECT_EQ(kit::headless::Captions().back(), kTitle + "\x81\x40-Huge\r-");
    ASSERT_NE(GameWorld::player, nullptr);
    EXPECT_EQ(GameWorld::player->x, 80.0f) << "the map loaded";
}

// The text is read where N points, also when the map's size does not give that offset.
TEST_F(SceneLifecycle, TheStageTextIsReadWhereNPoints) {
    std::vector<std::uint8_t> bytes = SmallStage().Text("Near").Bytes();
    const std::size_t n = bytes.size() + 32;
    bytes.resize(n + 4 + 3);
    bytes[n] = 3;
    std::memcpy(bytes.data() + n + 4, "Far", 3);
    for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = std::uint8_t(n >> (8 * i));
    stagetest::WriteBytes("data/mainmap/far.bin", bytes);
    SceneStepper stage("data/mainmap/far.bin");
    EXPECT_STREQ(stage.Scene().stageText.data(), "Far");
    EXPECT_EQ(kit::headless::Captions().back(), kTitle + "\x81\x40-Far-");
}

TEST_F(SceneLifecycle, MapPathIsFoundWhateverItsLetterCase) {
    SmallStage().Text("Cased").Write("data/mainmap/Stage-A.bin");
    SceneStepper stage("data/mainmap/stage-a.bin");
    EXPECT_EQ(kit::headless::Captions().back(), kTitle + "\x81\x40-Cased-");
}

TEST_F(SceneLifecycle, BackgroundByNumber) {
    const struct {
        int number;
        const char* sheet;
    } cases[] = {{0, "yoruBG.lag[BG]"}, {9, "yoruBG.lag[BG]"}, {1, "texture\\BG.lag[BG]"},
                 {4, "kawa.lag[kawa]"}, {18, "finalboss.lag[finalboss]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        SmallStage().Background(c.number).Write("data/mainmap/t.bin");
        SceneStepper stage("data/mainmap/t.bin");
        const std::string& key = stage.Scene().Sheet(StageSheet::Background).texture->Key();
        EXPECT_NE(key.find(c.sheet), std::string::npos) << key;
    }
}

TEST_F(SceneLifecycle, MusicByNumber) {
    const struct {
        int number;
        const char* file;
    } cases[] = {{0, "SNBW01.ogg"}, {1, "SNBW01.ogg"}, {3, "SNBW03.ogg"}, {11, "SNBB01.ogg"}, {18, "SNBB02.ogg"},
                 {7, "SNBW01.ogg"}};
    const char* music[] = {"SNBW01.ogg", "SNBW02.ogg", "SNBW03.ogg", "SNBW04.ogg", "SNBB01.ogg", "SNBB02.ogg"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Only the expected file is there: the music plays only when the scene picked it.
        StageAssets::Write();
        for (const char* file : music)
            if (std::string(file) != c.file) std::filesystem::remove(std::filesystem::path("data/sound") / file);
        SmallStage().Music(c.number).Write("data/mainmap/t.bin");
        SceneStepper stage("data/mainmap/t.bin");
        EXPECT_TRUE(stage.Playing(0));
    }
}

TEST_F(SceneLifecycle, BossKindsSetTheirFlagsAndLoadTheirSheetsOnce) {
    const struct {
        std::vector<int> kinds;
        std::vector<int> flags;
        std::vector<StageSheet> sheets;
    } cases[] = {
        {{60, 64}, {1, 8}, {StageSheet::Istrel, StageSheet::IstrelEffect, StageSheet::Circle}},
        {{54}, {7}, {StageSheet::Kovvi}},
        {{134}, {15}, {StageSheet::Gorvy}},
        {{112, 114}, {10, 14}, {StageSheet::Brisqa}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds[0]);
        MapBuilder map = SmallStage();
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            map.Cell(Layer::Object, 5 + 3 * static_cast<int>(i), 3, c.kinds[i]);
        map.Write("data/bossmap/b.bin");
        SceneStepper stage("data/bossmap/b.bin");
        for (int flag = 0; flag < CTaskMain::kBossFlagCount; ++flag) {
            const bool wanted = std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
            EXPECT_EQ(stage.Scene().BossFlagAt(flag), wanted) << "flag " << flag;
        }
        for (int kind : c.kinds) EXPECT_TRUE(stage.Scene().BossFlag(kind));
        for (StageSheet sheet : c.sheets) {
            // One reference of the sheet pair and one of its sprite: a second load would add two.
            ASSERT_NE(stage.Scene().Sheet(sheet).texture, nullptr);
            EXPECT_EQ(stage.Scene().Sheet(sheet).texture->RefCount(), 2);
        }
        EXPECT_FALSE(stage.Scene().BossFlag(40));
    }
}

TEST_F(SceneLifecycle, FirstCameraWalksTowardNeletWithinTheMap) {
    const struct {
        int column, row;
        float cameraX, cameraY;
    } cases[] = {
        {25, 2, 640.0f, 0.0f},    // x 1000: held by the map's width, not 704
        {10, 2, 104.0f, 0.0f},    // x 400: 296 pixels from the camera's edge
        {3, 15, 0.0f, 400.0f},    // y 600: 200 pixels below the camera's top
        {3, 22, 0.0f, 580.0f},    // y 880: held by the map's height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column * 100 + c.row);
        MapBuilder(32, 24).Cell(Layer::Object, c.column, c.row, 11).Write("data/mainmap/wide.bin");
        SceneStepper stage("data/mainmap/wide.bin");
        EXPECT_EQ(View.CameraX, c.cameraX);
        EXPECT_EQ(View.CameraY, c.cameraY);
        EXPECT_EQ(View.SavedCameraX, c.cameraX);
        EXPECT_EQ(View.SavedCameraY, c.cameraY);
        for (float entry : View.CursorHistoryX) EXPECT_EQ(entry, 9999.0f);
    }
}

// Each id starts the slot of its table entry and no other; ids outside 1 to 32 start nothing.
TEST_F(SceneLifecycle, PlaySeStartsTheSlotOfEachId) {
    SmallStage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    CTaskMain& scene = stage.Scene();
    const auto playingEffects = [&] {
        std::vector<int> slots;
        for (int slot = 1; slot < CTaskMain::kSoundSlots; ++slot)
            if (stage.Playing(slot)) slots.push_back(slot);
        return slots;
    };
    for (int id = 1; id <= 32; ++id) {
        SCOPED_TRACE(id);
        scene.PlaySe(id);
        EXPECT_EQ(playingEffects(), std::vector<int>{id <= 11 ? id : id + 2});
        scene.StopSe(id);
    }
    for (int id : {-1, 0, 33, 1000}) {
        scene.PlaySe(id);
        EXPECT_EQ(playingEffects(), std::vector<int>{}) << id;
    }
    EXPECT_TRUE(stage.Playing(0));
    scene.StopSe(0);  // id 0 is the music
    EXPECT_FALSE(stage.Playing(0));
}

TEST_F(SceneLifecycle, BreakSoundRotatesOverItsThreeCopies) {
    SmallStage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    CTaskMain& scene = stage.Scene();
    scene.PlaySe(11);
    EXPECT_TRUE(stage.Playing(11));
    EXPECT_FALSE(stage.Playing(12));
    scene.PlaySe(11);
    EXPECT_TRUE(stage.Playing(12));
    EXPECT_FALSE(stage.Playing(13));
    scene.PlaySe(11);
    EXPECT_TRUE(stage.Playing(13));
    scene.PlaySe(11);  // all three play: the third again
    EXPECT_TRUE(stage.Playing(13));
    scene.StopSe(11);  // stops every copy
    for (int slot : {11, 12, 13}) EXPECT_FALSE(stage.Playing(slot));
    scene.PlaySe(11);
    scene.PauseSe(11);
    EXPECT_FALSE(stage.Playing(11));
    scene.PauseSe(11);
    EXPECT_TRUE(stage.Playing(11));
}

// The time stop loops, restarted by every call, long after a one-shot of the same length
// has ended.
TEST_F(SceneLifecycle, TimeStopSoundLoops) {
    SmallStage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.Scene().PlaySe(13);
    stage.Scene().PlaySe(13);
    stage.Scene().PlaySe(4);
    stage.Step(90);
    EXPECT_TRUE(stage.Playing(15));
    EXPECT_FALSE(stage.Playing(4));
}

TEST_F(SceneLifecycle, EndRestoresSixtyFramesAndReleasesEverything) {
    SmallStage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.Key(5).Step();  // key 4: 120 frames per second
    EXPECT_EQ(Kit::GetFrameRate(), 120);
    EXPECT_EQ(stage.Scene().frameRate, 120);

    // Hold our own reference to every sheet: after the end it must be the only one left.
    std::vector<CTexture*> textures;
    for (int i = 0; i < kStageSheetCount; ++i) {
        CTexture* texture = stage.Scene().Sheet(static_cast<StageSheet>(i)).texture;
        if (!texture) continue;
        CTexture::AddRef(texture);
        textures.push_back(texture);
    }
    std::vector<int> sounds;
    for (int slot = 0; slot < CTaskMain::kSoundSlots; ++slot) sounds.push_back(stage.Scene().SoundHandle(slot));

    // Leave through the pause menu's stage-select item.
    stage.SkipIntro();
    stage.Key(1).Step();
    ASSERT_EQ(stage.Scene().ViewMode, CTaskMain::PauseMenu);
    stage.Click(194, 180).Step();
    EXPECT_EQ(stage.StepUntil([&] { return stage.Ended(); }, 40) > 0, true);

    EXPECT_EQ(Kit::GetFrameRate(), 60);
    for (CTexture* texture : textures) {
        EXPECT_EQ(texture->RefCount(), 1);
        CTexture::Release(texture);
    }
    for (int handle : sounds) {
        KitSound::Play(handle, 0);  // a released handle is ignored
        EXPECT_FALSE(KitSound::IsPlaying(handle, 0));
    }
    EXPECT_EQ(GameWorld::player, nullptr);
    EXPECT_TRUE(GameWorld::objects.empty());
    EXPECT_TRUE(GameWorld::enemies.empty());
    EXPECT_EQ(CurrentStage::map, nullptr);
    EXPECT_EQ(dynamic_cast<CTaskMain*>(&StageServices::Current()), nullptr);
    EXPECT_EQ(dynamic_cast<CTaskMain*>(&StageCanvas::Current()), nullptr);
}

}  // namespace
}  // namespace scenetest
