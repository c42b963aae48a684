// Picture files (TGA, PNG and BMP) from arbitrary bytes, as textures are made from them.
#include <cstdint>

#include "kit/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTexture* texture = CTexture::CreateFromMemory(std::span<const std::uint8_t>(data, size), 14);
    CTexture::Release(texture);
    return 0;
}
