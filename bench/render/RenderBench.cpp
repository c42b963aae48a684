// The software renderer against a plain copy of the frame: one full-screen alpha-blended
// layer should cost no more than ten copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "kit/render/FrameBuffer.h"
#include "kit/render/Raster.h"
#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"

namespace {

CTexture* NoiseTexture(int w, int h) {
    kit::PixelVector px(static_cast<std::size_t>(w * h));
    std::uint32_t state = 12345;
    for (auto& p : px) {
        state = state * 1664525u + 1013904223u;
        p = state | 0x01000000u;  // never fully transparent
    }
    return CTexture::CreateFromPixels(w, h, std::move(px));
}

void GameStates() {
    kit::States() = kit::RenderStates{};
    kit::States().alphaTest = true;
    kit::States().blending = 1;
}

void BM_FrameCopy(benchmark::State& state) {
    std::vector<std::uint32_t> copy(kit::Frame().color.size());
    for (auto _ : state) {
        std::copy(kit::Frame().color.begin(), kit::Frame().color.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);

void BM_FullScreenBlendedQuad(benchmark::State& state) {
    GameStates();
    CTexture* tex = NoiseTexture(640, 480);
    const kit::Quad quad{tex, {0, 0, 640, 480}, {0, 0, 640, 480}, 32767.0f, 0xFFFFFFFFu, 0, 0.0f, 0.0f};
    for (auto _ : state) {
        kit::DrawQuad(quad, kit::Frame(), kit::States());
        benchmark::ClobberMemory();
    }
    CTexture::Release(tex);
}
BENCHMARK(BM_FullScreenBlendedQuad);

// The same with the depth test and depth writes on, as every frame after the first story scene.
void BM_FullScreenBlendedQuadWithDepth(benchmark::State& state) {
    GameStates();
    kit::States().zTest = kit::States().zWrite = true;
    CTexture* tex = NoiseTexture(640, 480);
    const kit::Quad quad{tex, {0, 0, 640, 480}, {0, 0, 640, 480}, 32767.0f, 0xFFFFFFFFu, 0, 0.0f, 0.0f};
    for (auto _ : state) {
        kit::Frame().Clear(0xFF000000u);
        kit::DrawQuad(quad, kit::Frame(), kit::States());
        benchmark::ClobberMemory();
    }
    CTexture::Release(tex);
}
BENCHMARK(BM_FullScreenBlendedQuadWithDepth);

// A frame clear (colour and depth), to weigh the depth variant against.
void BM_FrameClear(benchmark::State& state) {
    for (auto _ : state) {
        kit::Frame().Clear(0xFF000000u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameClear);

// The fade the scenes draw: a black quad stretched over the frame with a colour's alpha.
void BM_FullScreenFade(benchmark::State& state) {
    GameStates();
    CTexture* tex = CTexture::CreateFromPixels(1, 1, {0xFF000000u});
    const kit::Quad quad{tex, {0, 0, 640, 480}, {0, 0, 1, 1}, 32767.0f, 0x80FFFFFFu, 0, 0.0f, 0.0f};
    for (auto _ : state) {
        kit::DrawQuad(quad, kit::Frame(), kit::States());
        benchmark::ClobberMemory();
    }
    CTexture::Release(tex);
}
BENCHMARK(BM_FullScreenFade);

// A busy stage: 500 small sprites from one sheet, straight or turned.
void BM_FiveHundredSprites(benchmark::State& state) {
    GameStates();
    const bool turned = state.range(0) != 0;
    CTexture* sheet = NoiseTexture(512, 512);
    CSprite2D* batch = CSprite2D::Create(64, 1, 0);
    CSprite2D::SetTexture(batch, 0, sheet);
    for (auto _ : state) {
        CSprite2D::Begin(batch);
        for (int i = 0; i < 500; ++i) {
            const kit::Rect dst{static_cast<float>((i * 37) % 600), static_cast<float>((i * 53) % 440), 40, 40};
            const kit::Rect src{static_cast<float>((i % 12) * 40), static_cast<float>((i / 12 % 12) * 40), 40, 40};
            if (turned)
                CSprite2D::DrawRectRotated(batch, dst, 32767.0f, src, 0xFFFFFFFFu, static_cast<std::uint32_t>(i * 512), 1,
                                           0.0f, 0.0f);
            else
                CSprite2D::DrawRect(batch, dst, 32767.0f, src, 0xFFFFFFFFu, 1);
        }
        CSprite2D::End(batch);
        CSprite2D::Render(batch);
        benchmark::ClobberMemory();
    }
    CSprite2D::Release(batch);
    CTexture::Release(sheet);
}
BENCHMARK(BM_FiveHundredSprites)->Arg(0)->Arg(1);

}  // namespace
