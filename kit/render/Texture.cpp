/*
 * Makes reference-counted 32-bit ARGB textures from raw pixels, encoded picture bytes, picture
 * files or LAG archive entries. Textures loaded from files are shared through one process-wide
 * map: a loader resolves the path, hands back an existing texture with one more reference through
 * FindShared, and otherwise decodes and registers the new texture through Share. Release drops one
 * reference and, at zero, erases the map entry before deleting, so the map never points at a freed
 * texture. Every load failure writes two log lines.
 */
#include "Texture.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "kit/render/Picture.h"
#include "formats/DataLog.h"
#include "formats/LagImage.h"
#include "formats/PackSlots.h"

namespace {

// "ファイルの読み込みに失敗しました [ reason ]" and "Failed!" in the kit's log.
void LogLoadFailure(std::string_view reason) {
    std::string line =
        "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x82\xC9\x8E\xB8\x94\x73"
        "\x82\xB5\x82\xDC\x82\xB5\x82\xBD [ ";
    line += reason;
    line += " ]";
    WriteDataLog(line);
    WriteDataLog("Failed!");
}

}  // namespace

std::map<std::string, CTexture*>& CTexture::Shared() {
    // Never destroyed: textures still held at exit stay reachable until the process ends.
    static auto* shared = new std::map<std::string, CTexture*>;
    return *shared;
}

CTexture::CTexture(int width, int height, kit::PixelVector argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {}

CTexture* CTexture::FindShared(const std::string& key) {
    auto& shared = Shared();
    const auto it = shared.find(key);
    // A miss adds no reference, so the caller goes on to load and register the texture.
    if (it == shared.end()) return nullptr;
    // The caller receives its own reference, just as if the texture had been created anew.
    ++it->second->refs_;
    return it->second;
}

CTexture* CTexture::Share(CTexture* texture, const std::string& key) {
    // A failed load passes null here, so nothing is registered and null is returned.
    if (texture) {
        texture->key_ = key;
        Shared()[key] = texture;
    }
    return texture;
}

CTexture* CTexture::CreateFromPixels(int width, int height, kit::PixelVector argb) {
    if (width <= 0 || height <= 0 || width > kit::kMaxPictureSide || height > kit::kMaxPictureSide) return nullptr;
    // The product is taken in size_t; for example, a 3 by 2 texture needs exactly 6 pixels, and
    // any other count is refused.
    if (argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return nullptr;
    return new CTexture(width, height, std::move(argb));
}

CTexture* CTexture::Create(int width, int height, int /*format*/) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    return CreateFromPixels(width, height,
                            kit::PixelVector(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u));
}

CTexture* CTexture::CreateFromMemory(std::span<const std::uint8_t> bytes, int /*format*/) {
    auto picture = kit::DecodePicture(bytes);
    if (!picture) return nullptr;
    return CreateFromPixels(picture->width, picture->height, std::move(picture->argb));
}

CTexture* CTexture::CreateFromLAG(const char* file, const char* entry, int /*format*/) {
    if (!file || !entry) return nullptr;
    std::string resolved;
    if (!ResolvePath(&resolved, file)) {
        LogLoadFailure(kLagLoadError);
        return nullptr;
    }
    // For example, "data/a.lag" with entry "bg" gives the key "data/a.lag[bg]", so each entry of
    // one archive is shared on its own.
    const std::string key = resolved + "[" + entry + "]";
    if (CTexture* shared = FindShared(key)) return shared;

    // The entry is unpacked straight into the texture's own pixels.
    const char* error = nullptr;
    std::optional<kit::Picture> picture = kit::LoadLagPicture(file, entry, &error);
    if (!picture) {
        LogLoadFailure(error);
        return nullptr;
    }
    return Share(CreateFromPixels(picture->width, picture->height, std::move(picture->argb)), key);
}

CTexture* CTexture::CreateFromFile(const char* file, int format) {
    if (!file) return nullptr;
    std::string resolved;
    std::vector<std::uint8_t> bytes;
    if (!ResolvePath(&resolved, file)) {
        LogLoadFailure(file);
        return nullptr;
    }
    if (CTexture* shared = FindShared(resolved)) return shared;
    CTexture* texture = LoadFile(file, &bytes) ? CreateFromMemory(bytes, format) : nullptr;
    if (!texture) LogLoadFailure(file);
    return Share(texture, resolved);
}

void CTexture::AddRef(CTexture* texture) {
    if (texture) ++texture->refs_;
}

void CTexture::Release(CTexture* texture) {
    // References start at 1, so the texture is destroyed by the Release that balances its last
    // Create or FindShared.
    if (!texture || --texture->refs_ > 0) return;
    // An unshared texture has an empty key and was never placed in the map.
    if (!texture->key_.empty()) Shared().erase(texture->key_);
    delete texture;
}
