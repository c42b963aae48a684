// Golden frames of a small story scene: a backdrop, a turned sprite, a fade and a line of
// text, and the caches emptied when the kit shuts down.

#include "AdvTestSupport.h"

#include "kit/Kit.h"
#include "source/adv/ScriptSprite.h"
#include "source/adv/SpriteManager.h"
#include "tests/render/Golden.h"

namespace {

using advtest::AdvTest;

// The scene: a backdrop at z 40000 stretched to 640 by 480, a block turned by angle 8192, and
// veil, copied from block, then moved, unturned, at z 10, starting with 0x00FFFFFF as its colour,
// and a text sprite. After the first suspend, each loop step adds 32 to the top byte of veil's
// colour (step 1 gives 0x20FFFFFF) and shows three more characters of text.
constexpr char kFixture[] = R"(
    void main() {
        sprite back("back.lag", "back");
        back.SetSrc(rect(0, 0, 64, 64));
        back.dst = rect(0, 0, 640, 480);
        back.dst_z = 40000.0f;
        back.RequestDraw();
        sprite block("block.lag", "block");
        block.SetSrc(rect(0, 0, 32, 32));
        block.SetDst(rect(80, 80, 96, 96));
        block.angle = 8192;
        block.RequestDraw();
        sprite veil(block);
        veil.SetDst(rect(300, 60, 200, 120));
        veil.angle = 0;
        veil.dst_z = 10.0f;
        veil.color = 0x00FFFFFF;
        font face; face.size = 24;
        font_message glyphs; glyphs.SetMessage("Hello, Nelet!\nA story");
        font_sprite text; text.Init(face, glyphs);
        text.SetMessage("Hello, Nelet!\nA story");
        text.dst = rect(200, 300, 0, 0); text.dst_z = 100.0f; text.color = 0xFFFFFF40;
        text.RequestDraw();
        suspend();
        for (int step = 1; step <= 4; ++step) {
            veil.color = (uint(step * 32) << 24) | 0xFFFFFF;
            text.draw_len = step * 3;
            suspend();
        }
    })";

TEST_F(AdvTest, AStorySceneDrawsItsLayersFadesAndText) {
    StartKit();
    WriteSheet("back.lag", "back", 64, 64, 0xFF284878u);
    WriteSheet("block.lag", "block", 32, 32, 0xFFE0A040u);
    auto host = LoadHost(kFixture);
    // The first frame runs main up to its first suspend, so the "story-first" golden shows the
    // scene before any fade step.
    ASSERT_FALSE(DrawnFrame(*host));
    EXPECT_EQ(kit::test::CompareFrameWithGolden("story-first"), "");
    // Two more frames advance the loop past its first steps, so the "story-fading" golden is taken
    // partway through the fade and the text.
    for (int frame = 0; frame < 2; ++frame) ASSERT_FALSE(DrawnFrame(*host));
    EXPECT_EQ(kit::test::CompareFrameWithGolden("story-fading"), "");
}

TEST_F(AdvTest, TheKitShutdownReleasesTheCachesAndLiveSpritesForgetThem) {
    StartKit();
    WriteSheet("block.lag", "block", 32, 32, 0xFFE0A040u);
    // Made on the heap with new, because the sprite's lifetime ends only through its Release
    // below, after the kit has shut down.
    adv::ScriptSprite* sprite = new adv::ScriptSprite("block.lag", "block");
    ASSERT_NE(sprite->Texture(), nullptr);
    // The kit is ended while the sprite is still alive, so the checks that follow see whether the
    // manager emptied its textures and the live sprite dropped its pointer.
    Kit::End();
    EXPECT_TRUE(adv::CSpriteManager::Get().Textures().Empty());
    EXPECT_EQ(sprite->Texture(), nullptr);
    // A draw request after shutdown must not touch the texture that was released.
    sprite->RequestDraw();
    sprite->Release();  // nothing left to release twice
}

}  // namespace
