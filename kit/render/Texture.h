#pragma once
// Kit textures: 32-bit ARGB pictures (alpha in the top byte) that sprite batches and glyph
// fonts sample. Handles are plain pointers counted by reference: every Create* hands out one
// reference, `Release` gives it back, and a null handle makes every call a no-op. Textures
// made from a file are shared by key, so loading the same sheet twice yields the same handle.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "kit/render/PixelMemory.h"

class CTexture {
public:
    // Largest side of a texture, as the device reports it; run-time glyph sheets stay within it.
    static constexpr int kMaxSide = 4096;

    // The entry of a LAG image archive found through the data lookup; shared by the key
    // "resolved path[entry]". Null when the file or entry cannot be had. The format is the
    // caller's wish for the texture's memory layout; every texture here is 32-bit ARGB.
    static CTexture* CreateFromLAG(const char* file, const char* entry, int format);
    // A picture file (TGA, PNG, BMP) found through the data lookup, read whole (it may be
    // LZSS-packed); shared by its resolved path. Null when missing or undecodable.
    static CTexture* CreateFromFile(const char* file, int format);
    // Picture bytes in memory (TGA, PNG, BMP); unshared. Null when they do not decode.
    static CTexture* CreateFromMemory(std::span<const std::uint8_t> bytes, int format);
    // A transparent texture of the given size (glyph sheets draw into it); unshared.
    static CTexture* Create(int width, int height, int format);
    // A texture holding the given ARGB pixels, rows top to bottom; unshared.
    static CTexture* CreateFromPixels(int width, int height, kit::PixelVector argb);

    static void AddRef(CTexture* texture);
    static void Release(CTexture* texture);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    std::uint32_t* Pixels() { return pixels_.data(); }
    int RefCount() const { return refs_; }
    // "resolved path[entry]" for a texture shared by its file; empty for an unshared one.
    const std::string& Key() const { return key_; }

    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

private:
    CTexture(int width, int height, kit::PixelVector argb);
    ~CTexture() = default;

    static CTexture* FindShared(const std::string& key);
    static CTexture* Share(CTexture* texture, const std::string& key);
    static std::map<std::string, CTexture*>& Shared();

    int width_;
    int height_;
    kit::PixelVector pixels_;
    int refs_ = 1;
    std::string key_;  // empty for an unshared texture
};
