// Script sprites and the sprite manager: shared images, rectangles, copies and assignment,
// failed loads, and the order in which a story-scene frame draws its layers.

#include "AdvTestSupport.h"

#include "kit/Kit.h"
#include "kit/render/DrawLog.h"
#include "kit/render/FrameBuffer.h"
#include "source/adv/ScriptSprite.h"
#include "source/adv/SpriteManager.h"

namespace {

using adv::CSpriteManager;
using adv::ScriptRect;
using adv::ScriptSprite;
using advtest::AdvTest;

const adv::TextureCache::Entry* Cached(const std::string& file, const std::string& entry) {
    return CSpriteManager::Get().Textures().Find(ScriptSprite::MakeTextureKey(file, entry));
}

std::uint32_t Pixel(int x, int y) { return kit::Frame().color[std::size_t(y) * kit::FrameBuffer::kWidth + std::size_t(x)]; }

TEST_F(AdvTest, SpritesOfOneImageShareItUntilTheLastLetsGo) {
    StartKit();
    WriteSheet("pic.lag", "pic", 32, 32, 0xFF3060C0u);
    ScriptSprite* first = new ScriptSprite("pic.lag", "pic");
    ScriptSprite* second = new ScriptSprite("pic.lag", "pic");
    ASSERT_NE(first->Texture(), nullptr);
    EXPECT_EQ(first->Texture(), second->Texture());
    EXPECT_EQ(first->KitSprite(), second->KitSprite());
    ASSERT_NE(Cached("pic.lag", "pic"), nullptr);
    EXPECT_EQ(Cached("pic.lag", "pic")->refs, 2);
    EXPECT_EQ(CSpriteManager::Get().LiveSprites(), (std::vector<ScriptSprite*>{first, second}));

    first->Release();
    ASSERT_NE(Cached("pic.lag", "pic"), nullptr);
    EXPECT_EQ(Cached("pic.lag", "pic")->refs, 1);
    second->RequestDraw();
    second->src = {0, 0, 32, 32};
    second->dst = {10, 10, 32, 32};
    kit::EnableDrawLog(true);
    CSpriteManager::Get().RenderFrame();
    EXPECT_EQ(kit::DrawLog().size(), 1u);  // the image outlives the first holder
    kit::EnableDrawLog(false);

    second->Release();
    EXPECT_EQ(Cached("pic.lag", "pic"), nullptr);
    EXPECT_TRUE(CSpriteManager::Get().LiveSprites().empty());
}

TEST_F(AdvTest, SetDstTakesTheSourceSizeOnlyForAZeroByZeroDestination) {
    struct Case {
        ScriptRect dst;
        float w, h;
    };
    const Case cases[] = {
        {{5, 6, 0, 0}, 64, 48},
        {{5, 6, 0, 5}, 0, 5},
        {{5, 6, 7, 0}, 7, 0},
        {{5, 6, -1, -1}, -1, -1},
    };
    for (const Case& c : cases) {
        ScriptSprite* sprite = new ScriptSprite();
        sprite->SetSrc({0, 0, 64, 48});
        sprite->SetDst(c.dst);
        EXPECT_EQ(sprite->dst.x, 5.0f);
        EXPECT_EQ(sprite->dst.w, c.w) << c.dst.w << "x" << c.dst.h;
        EXPECT_EQ(sprite->dst.h, c.h) << c.dst.w << "x" << c.dst.h;
        sprite->Release();
    }
}

TEST_F(AdvTest, ScriptsCopyAssignAndSelfAssignSpritesWithoutLosingTheImage) {
    StartKit();
    WriteSheet("pic.lag", "pic", 16, 16, 0xFFC04020u);
    WriteSheet("other.lag", "other", 16, 16, 0xFF20C040u);
    auto host = LoadHost(R"(
        sprite@ kept;
        void main() {
            sprite a("pic.lag", "pic");
            a.SetSrc(rect(0, 0, 16, 16));
            a.SetDst(rect(100, 100, 0, 0));
            a.dst_z = 10.0f; a.color = 0x80FFFFFF; a.angle = 0;
            a.RequestDraw();
            sprite b(a);
            note("" + b.GetDst().w + " " + b.GetDstZ() + " " + b.GetColor());
            sprite c("other.lag", "other");
            c = a;
            sprite lone("other.lag", "other");
            lone.SetSrc(rect(0, 0, 16, 16)); lone.SetDst(rect(300, 300, 0, 0));
            lone = lone;
            lone.RequestDraw();
            @kept = lone;
            sprite empty;
            sprite d("pic.lag", "pic");
            d = empty;
            suspend();
        })");
    DrawnFrame(*host);
    EXPECT_EQ(advtest::Notes(), (std::vector<std::string>{"16 10 2164260863"}));
    // a, b and c hold pic; d gave its hold up; lone still holds other after assigning itself.
    ASSERT_NE(Cached("pic.lag", "pic"), nullptr);
    EXPECT_EQ(Cached("pic.lag", "pic")->refs, 3);
    ASSERT_NE(Cached("other.lag", "other"), nullptr);
    EXPECT_EQ(Cached("other.lag", "other")->refs, 1);

    kit::EnableDrawLog(true);
    CSpriteManager::Get().RenderFrame();
    std::vector<std::pair<float, std::string>> drawn;
    for (const kit::LoggedQuad& quad : kit::DrawLog()) drawn.emplace_back(quad.dst.x, quad.sheet.substr(quad.sheet.find('[')));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::pair<float, std::string>>{
                         {100, "[pic]"}, {100, "[pic]"}, {100, "[pic]"}, {300, "[other]"}}));
    kit::EnableDrawLog(false);
    EXPECT_EQ(FramesUntilOver(*host), 1);
    EXPECT_EQ(Cached("pic.lag", "pic"), nullptr);
    EXPECT_EQ(Cached("other.lag", "other"), nullptr);
}

// A picture that cannot be had is never drawn; its cache entry goes with its last sprite, so a
// later sprite tries the file again.
TEST_F(AdvTest, AFailedLoadIsNeverDrawnAndLeavesTheCacheWithItsSprites) {
    StartKit();
    ScriptSprite* missing = new ScriptSprite("late.lag", "late");
    EXPECT_EQ(missing->Texture(), nullptr);
    missing->src = {0, 0, 8, 8};
    missing->dst = {0, 0, 8, 8};
    missing->RequestDraw();
    kit::EnableDrawLog(true);
    CSpriteManager::Get().RenderFrame();
    EXPECT_TRUE(kit::DrawLog().empty());
    kit::EnableDrawLog(false);
    ASSERT_NE(Cached("late.lag", "late"), nullptr);
    missing->Release();
    EXPECT_EQ(Cached("late.lag", "late"), nullptr);

    WriteSheet("late.lag", "late", 8, 8, 0xFFFFFFFFu);
    ScriptSprite* found = new ScriptSprite("late.lag", "late");
    EXPECT_NE(found->Texture(), nullptr);
    found->Release();

    ScriptSprite* outside = new ScriptSprite("../late.lag", "late");
    EXPECT_EQ(outside->Texture(), nullptr);
    outside->Release();
}

TEST_F(AdvTest, ImageKeysNeverCollide) {
    // Pairs whose file and entry joined directly give the same bytes.
    EXPECT_NE(ScriptSprite::MakeTextureKey("ab", "c"), ScriptSprite::MakeTextureKey("a", "bc"));
    EXPECT_NE(ScriptSprite::MakeTextureKey("pic.lag", "1"), ScriptSprite::MakeTextureKey("pic.lag1", ""));
    EXPECT_EQ(ScriptSprite::MakeTextureKey("", ""), "");

    StartKit();
    WriteSheet("ab", "c", 8, 8, 0xFFFF0000u);
    WriteSheet("a", "bc", 8, 8, 0xFF00FF00u);
    ScriptSprite* one = new ScriptSprite("ab", "c");
    ScriptSprite* two = new ScriptSprite("a", "bc");
    ASSERT_NE(one->Texture(), nullptr);
    ASSERT_NE(two->Texture(), nullptr);
    EXPECT_NE(one->Texture(), two->Texture());
    one->Release();
    two->Release();
}

// Sizes below zero stand for the source's; a zero size draws nothing; angles turn the quad.
TEST_F(AdvTest, NegativeSizesTakeTheSourceSizeAndAnglesTurnTheQuad) {
    StartKit();
    WriteSheet("pic.lag", "pic", 64, 32, 0xFFFFFFFFu);
    struct Case {
        ScriptRect dst;
        std::uint32_t angle;
        float w, h;
    } const cases[] = {
        {{10, 10, -1, 20}, 0, 64, 20},
        {{10, 10, 30, -5}, 0, 30, 32},
        {{10, 10, 0, 20}, 0, 0, 20},
        {{10, 10, 40, 40}, 16384, 40, 40},
    };
    std::vector<ScriptSprite*> sprites;
    for (const Case& c : cases) {
        ScriptSprite* sprite = new ScriptSprite("pic.lag", "pic");
        sprite->src = {0, 0, 64, 32};
        sprite->dst = c.dst;
        sprite->angle = c.angle;
        sprite->RequestDraw();
        sprites.push_back(sprite);
    }
    kit::EnableDrawLog(true);
    CSpriteManager::Get().RenderFrame();
    std::vector<std::tuple<float, float, int>> drawn;
    for (const kit::LoggedQuad& quad : kit::DrawLog()) drawn.emplace_back(quad.dst.w, quad.dst.h, quad.angle);
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::tuple<float, float, int>> expected;
    for (const Case& c : cases) expected.emplace_back(c.w, c.h, int(c.angle));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
    kit::EnableDrawLog(false);
    for (ScriptSprite* sprite : sprites) sprite->Release();
}

// Batches deeper than the split go before the text, the others after it; a batch goes where
// its first request puts it, even when its other quads are near.
TEST_F(AdvTest, AFrameDrawsDeepBatchesThenTextThenNearBatches) {
    StartKit();
    WriteSheet("deep.lag", "deep", 8, 8, 0xFF0000C0u);
    WriteSheet("near.lag", "near", 8, 8, 0xFF00C000u);
    auto host = LoadHost(R"(
        void main() {
            sprite back("deep.lag", "deep");
            back.SetSrc(rect(2, 2, 4, 4));
            back.SetDst(rect(0, 0, 640, 480)); back.dst_z = 40000.0f; back.RequestDraw();
            sprite front("near.lag", "near");
            front.SetSrc(rect(2, 2, 4, 4));
            front.SetDst(rect(0, 0, 320, 480)); front.dst_z = 100.0f; front.RequestDraw();
            sprite mid(back);
            mid.SetDst(rect(600, 0, 40, 40)); mid.dst_z = 50.0f;
            font face; face.size = 64;
            font_message glyphs; glyphs.SetMessage("MMMMMMMMMMMM");
            font_sprite text; text.Init(face, glyphs); text.SetMessage("MMMMMMMMMMMM");
            text.dst = rect(40, 200, 0, 0); text.dst_z = 100.0f; text.color = 0xFFFFFFFF;
            text.RequestDraw();
            suspend();
        })");
    kit::EnableDrawLog(true);
    DrawnFrame(*host);
    // The deep batch (its near quad with it) first, then the near one.
    std::vector<std::string> order;
    for (const kit::LoggedQuad& quad : kit::DrawLog()) order.push_back(quad.sheet.substr(quad.sheet.find('[')));
    EXPECT_EQ(order, (std::vector<std::string>{"[deep]", "[deep]", "[near]"}));
    kit::EnableDrawLog(false);
    // The text covers the deep picture on the right half and is covered by the near one on
    // the left half, where both lie at the same depth.
    int whiteRight = 0;
    int whiteLeft = 0;
    for (int y = 200; y < 280; ++y) {
        for (int x = 40; x < 640; ++x) {
            if ((Pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) ++(x < 320 ? whiteLeft : whiteRight);
        }
    }
    EXPECT_GT(whiteRight, 100);
    EXPECT_EQ(whiteLeft, 0);
    EXPECT_EQ(Pixel(620, 20) & 0xFFFFFFu, 0x0000C0u);  // the deep batch's near quad
}

}  // namespace
