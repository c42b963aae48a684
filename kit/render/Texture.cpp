#include "Texture.h"

#include <utility>

#include "kit/render/Picture.h"

std::map<std::string, CTexture*>& CTexture::Shared() {
    static std::map<std::string, CTexture*> shared;
    return shared;
}

CTexture::CTexture(int width, int height, std::vector<std::uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {}

CTexture* CTexture::FindShared(const std::string& key) {
    auto& shared = Shared();
    const auto it = shared.find(key);
    if (it == shared.end()) return nullptr;
    ++it->second->refs_;
    return it->second;
}

CTexture* CTexture::Share(CTexture* texture, const std::string& key) {
    if (texture) {
        texture->key_ = key;
        Shared()[key] = texture;
    }
    return texture;
}

CTexture* CTexture::CreateFromPixels(int width, int height, std::vector<std::uint32_t> argb) {
    if (width <= 0 || height <= 0 || width > kit::kMaxPictureSide || height > kit::kMaxPictureSide) return nullptr;
    if (argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return nullptr;
    return new CTexture(width, height, std::move(argb));
}

CTexture* CTexture::Create(int width, int height, int /*format*/) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    return CreateFromPixels(width, height,
                            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u));
}

CTexture* CTexture::CreateFromMemory(std::span<const std::uint8_t> bytes, int /*format*/) {
    auto picture = kit::DecodePicture(bytes);
    if (!picture) return nullptr;
    return CreateFromPixels(picture->width, picture->height, std::move(picture->argb));
}

void CTexture::AddRef(CTexture* texture) {
    if (texture) ++texture->refs_;
}

void CTexture::Release(CTexture* texture) {
    if (!texture || --texture->refs_ > 0) return;
    if (!texture->key_.empty()) Shared().erase(texture->key_);
    delete texture;
}
