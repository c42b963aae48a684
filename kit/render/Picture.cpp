/*
 * Decodes picture bytes through stb_image, which is limited here to TGA, PNG and BMP read from
 * memory. Cheap checks run before any pixel memory is taken: a PNG's chunks must all lie inside
 * the file, and both the sides and the claimed pixel count are bounded. LAG archive entries are
 * unpacked straight into a `Picture`. PNG encoding collects stb_image_write's output in a byte
 * vector.
 */
#include "Picture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
// stb refuses sides above 8192, the same bound `DecodePicture` checks as kMaxPictureSide.
#define STBI_MAX_DIMENSIONS 8192
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <bit>
#include <climits>
#include <cstring>

#include "formats/ByteCursor.h"
#include "formats/LagImage.h"

namespace kit {

namespace {

// The eight-byte signature every PNG starts with.
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

// Reverses the four bytes of a word (0x0D000000 becomes 0x0000000D), turning the length word as
// read into the big-endian value PNG stores.
std::uint32_t FromBigEndian(std::uint32_t v) { return (v & 0xFF) << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24; }

// The PNG decoder takes memory for the chunk lengths a file claims before it finds the bytes
// missing, so every chunk up to the end chunk must lie inside the file.
bool IsWholePng(std::span<const std::uint8_t> bytes) {
    // "IEND" is packed with its first letter in the low byte, matching how the chunk type word is
    // read.
    constexpr std::uint32_t kEnd = 'I' | 'E' << 8 | 'N' << 16 | std::uint32_t{'D'} << 24;
    ByteCursor cursor(bytes);
    // The signature was already matched by `IsPng`.
    cursor.Skip(sizeof kPngSignature);
    std::uint32_t length = 0, type = 0;
    // Running out of bytes before the end chunk gives false.
    while (cursor.U32(length) && cursor.U32(type)) {
        // Chunk data of the stated length, then its four-byte CRC, must both fit.
        if (!cursor.Skip(FromBigEndian(length)) || !cursor.Skip(4)) return false;  // data, CRC
        if (type == kEnd) return true;
    }
    return false;
}

}  // namespace

std::uint64_t MaxPixelsPerFileByte(std::span<const std::uint8_t> bytes) {
    // 1032 bytes per deflated byte times 8 one-bit pixels gives 8256.
    if (IsPng(bytes)) return 1032 * 8;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return 8;
    return 64;  // TGA, the one other format read
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
    // stb takes the size as an int, so larger inputs are refused.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    if (IsPng(bytes) && !IsWholePng(bytes)) return std::nullopt;
    const auto* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Reads only the header, to learn the size before decoding.
    if (!stbi_info_from_memory(data, size, &w, &h, &comp)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return std::nullopt;
    // A 100-byte BMP claiming 1000 x 1000 pixels asks for 1000000, more than 100 * 8 = 800, so it
    // is refused.
    if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > bytes.size() * MaxPixelsPerFileByte(bytes))
        return std::nullopt;
    // Asking for 4 components yields RGBA whatever the file holds.
    stbi_uc* rgba = stbi_load_from_memory(data, size, &w, &h, &comp, 4);
    if (!rgba) return std::nullopt;
    Picture out;
    out.width = w;
    out.height = h;
    out.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // Repacks the RGBA bytes as one ARGB word.
        out.argb[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                      static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return out;
}

std::optional<Picture> LoadLagPicture(std::string_view file, std::string_view entry, const char** error) {
    Picture out;
    *error = LagImage::LoadBgra(file, entry, [&](std::int32_t w, std::int32_t h) {
        if (w > kMaxPictureSide || h > kMaxPictureSide) return std::span<std::uint8_t>();
        out.width = w;
        out.height = h;
        out.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));  // every pixel is written
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(out.argb.data()), out.argb.size() * 4);
    });
    // A non-null error text means failure.
    if (*error) return std::nullopt;
    // Blue, green, red and alpha bytes read as one ARGB word on a little-endian machine.
    if constexpr (std::endian::native != std::endian::little) {
        for (std::uint32_t& pixel : out.argb) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(&pixel);
            pixel = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
                    static_cast<std::uint32_t>(p[1]) << 8 | p[0];
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodePng(const Picture& picture, bool withAlpha) {
    const int comp = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> raw;
    raw.reserve(picture.argb.size() * static_cast<std::size_t>(comp));
    for (std::uint32_t px : picture.argb) {
        // Each ARGB word becomes R, G, B bytes, plus A when alpha is kept.
        raw.push_back(static_cast<std::uint8_t>(px >> 16));
        raw.push_back(static_cast<std::uint8_t>(px >> 8));
        raw.push_back(static_cast<std::uint8_t>(px));
        if (withAlpha) raw.push_back(static_cast<std::uint8_t>(px >> 24));
    }
    std::vector<std::uint8_t> out;
    // stb hands the file out in pieces to this callback, which appends them to `out`; the row
    // stride is width times the component count.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* sink = static_cast<std::vector<std::uint8_t>*>(ctx);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            sink->insert(sink->end(), bytes, bytes + size);
        },
        &out, picture.width, picture.height, comp, raw.data(), picture.width * comp);
    return out;
}

}  // namespace kit
