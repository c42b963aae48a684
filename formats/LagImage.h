#pragma once
// LAG image archives: named images back to back after an 8-byte header "LAG\0....".
//
//   entry header (32 bytes, little-endian): name[16] NUL-padded | width i32 | height i32 |
//                                           format i32 | stored size i32 | data
//
// format & 3 is the pixel layout, rows top to bottom without padding; formats 4 to 7 hold
// the same layouts packed as a bare LZSS stream; formats above 7 are not images.
//
//   layout 0: u16, bits 0-3 alpha, 4-7 red, 8-11 green, 12-15 blue
//   layout 1: bytes blue, green, red, alpha
//   layout 2: u16 blue, green, red, alpha
//   layout 3: f32 blue, green, red, alpha (0..1)
//
// `LagImage` finds one entry through the data lookup and turns it into a DDS image in memory:
// a 128-byte header and 32-bit pixels in layout 1. A malformed archive (a negative stored
// size, an entry that runs past the file, a size that overflows, a name without its
// terminator, a packed stream that ends early) never matches and is never read past.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

inline constexpr std::size_t kLagFileHeaderSize = 8;
inline constexpr std::size_t kLagEntryHeaderSize = 32;
inline constexpr std::size_t kLagNameSize = 16;
inline constexpr std::size_t kDdsHeaderSize = 128;
// Largest unpacked entry or DDS image accepted (256 MiB).
inline constexpr std::uint64_t kLagMaxImageBytes = 256u << 20;

// The texts `LagImage::LoadAsDds` reports (Shift-JIS).
inline constexpr const char* kLagLoadError = "Can't Load LAG File";
inline constexpr const char* kLagMemoryError =
    "\x83\x81\x83\x82\x83\x8A\x8A\x6D\x95\xDB\x82\xC9\x8E\xB8\x94\x73\x20\x8B\xF3\x82\xAB\x83\x81\x83\x82"
    "\x83\x8A\x82\xAA\x95\x73\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xE9\x89\xC2\x94\x5C\x90\xAB\x82\xAA\x82"
    "\xA0\x82\xE8\x82\xDC\x82\xB7";

class LagImage {
public:
    LagImage() = default;
    LagImage(const LagImage&) = delete;
    LagImage& operator=(const LagImage&) = delete;

    // Loads the entry of the archive and builds the DDS image: null on success, else the
    // error text (kLagLoadError, kLagMemoryError).
    const char* LoadAsDds(std::string_view file, std::string_view entryName);

    // Finds the first entry named entryName (ASCII letter case ignored) in the archive found
    // through the data lookup. Reports width, height and format (each optional) and returns
    // the unpacked size, 0 when the entry cannot be had (its data missing from the file, or
    // too short to unpack to its size). With a pixel buffer of at least the unpacked size the
    // pixels go there, unpacked; a buffer that is too small is refused.
    static std::size_t ReadEntry(std::string_view file, std::string_view entryName, std::int32_t* outWidth,
                                 std::int32_t* outHeight, std::span<std::uint8_t> outPixels,
                                 std::int32_t* outFormat);

    // Reads the entry once and writes its pixels in layout 1 to the buffer that
    // destination(width, height) hands back, of width x height x 4 bytes; a shorter buffer
    // refuses the image. Null on success, else the error text (kLagLoadError, kLagMemoryError).
    static const char* LoadBgra(std::string_view file, std::string_view entryName,
                                const std::function<std::span<std::uint8_t>(std::int32_t, std::int32_t)>& destination);

    // width x height x bytes per pixel of the layout; 0 for a format above 7, a size that is
    // not positive or an image larger than kLagMaxImageBytes.
    static std::size_t UnpackedSize(std::int32_t width, std::int32_t height, std::int32_t format);
    static bool IsPacked(std::int32_t format) { return format >= 4 && format <= 7; }
    static int BytesPerPixel(std::int32_t format);

    // Converts every pixel from one layout to another, channel by channel (blue to blue, ...).
    // Nothing is written when a format is above 7 or a buffer is shorter than the image.
    static void ConvertPixels(std::int32_t width, std::int32_t height, std::int32_t sourceFormat,
                              std::span<const std::uint8_t> source, std::int32_t targetFormat,
                              std::span<std::uint8_t> target);

    // Decodes a packed entry's bare LZSS stream; false when it ends early.
    static bool DecodeLzss(std::span<const std::uint8_t> stream, std::span<std::uint8_t> destination);

    void FreeDds();
    std::span<const std::uint8_t> GetDdsData() const { return dds_; }
    std::size_t GetDdsSize() const { return dds_.size(); }
    // The loaded pixels (layout 1, rows of pitch bytes) and their size; each optional.
    void GetBuffer(const std::uint8_t** outBuffer, std::int32_t* outPitch) const;
    void GetSize(std::int32_t* outWidth, std::int32_t* outHeight) const;

private:
    std::vector<std::uint8_t> dds_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
};
