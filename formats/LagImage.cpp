#include "formats/LagImage.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "formats/AsciiCase.h"
#include "formats/ByteCursor.h"
#include "formats/FileStream.h"
#include "formats/Lzss.h"
#include "formats/PackSlots.h"

namespace {

// Channel depth of a layout.
enum class Depth { k4, k8, k16, kFloat };

Depth DepthOf(std::int32_t format) {
    switch (format & 3) {
        case 0: return Depth::k4;
        case 1: return Depth::k8;
        case 2: return Depth::k16;
        default: return Depth::kFloat;
    }
}

// One pixel's four channels, blue, green, red, alpha: integers for the integer layouts,
// floats for layout 3.
struct Channels {
    std::uint32_t i[4] = {};
    float f[4] = {};
};

std::uint16_t LoadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void StoreU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(LoadU16(p)) | static_cast<std::uint32_t>(LoadU16(p + 2)) << 16;
}
void StoreU32(std::uint8_t* p, std::uint32_t v) {
    StoreU16(p, v);
    StoreU16(p + 2, v >> 16);
}

Channels LoadPixel(Depth depth, const std::uint8_t* p) {
    Channels c;
    switch (depth) {
        case Depth::k4: {
            const std::uint16_t v = LoadU16(p);
            c.i[3] = v & 0xF;          // alpha sits in the lowest nibble
            c.i[2] = (v >> 4) & 0xF;   // red
            c.i[1] = (v >> 8) & 0xF;   // green
            c.i[0] = (v >> 12) & 0xF;  // blue
            break;
        }
        case Depth::k8:
            for (int k = 0; k < 4; ++k) c.i[k] = p[k];
            break;
        case Depth::k16:
            for (int k = 0; k < 4; ++k) c.i[k] = LoadU16(p + 2 * k);
            break;
        case Depth::kFloat:
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t bits = LoadU32(p + 4 * k);
                std::memcpy(&c.f[k], &bits, 4);
            }
            break;
    }
    return c;
}

void StorePixel(Depth depth, const Channels& c, std::uint8_t* p) {
    switch (depth) {
        case Depth::k4:
            StoreU16(p, (c.i[3] & 0xF) | (c.i[2] & 0xF) << 4 | (c.i[1] & 0xF) << 8 | (c.i[0] & 0xF) << 12);
            break;
        case Depth::k8:
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(c.i[k]);
            break;
        case Depth::k16:
            for (int k = 0; k < 4; ++k) StoreU16(p + 2 * k, c.i[k]);
            break;
        case Depth::kFloat:
            for (int k = 0; k < 4; ++k) {
                std::uint32_t bits;
                std::memcpy(&bits, &c.f[k], 4);
                StoreU32(p + 4 * k, bits);
            }
            break;
    }
}

std::uint32_t MaxOf(Depth d) { return d == Depth::k4 ? 15u : d == Depth::k8 ? 255u : 65535u; }

// A float channel scaled to an integer depth: truncated toward zero and kept in the target's
// width. A value that is not a number, infinite, or outside the 32-bit range becomes 0
// (where a processor's conversion would give its "indefinite" integer, whose low bits are 0).
std::uint32_t FloatToInt(float f, Depth to) {
    const double scaled = static_cast<double>(f) * static_cast<double>(MaxOf(to));
    if (!std::isfinite(scaled)) return 0;
    const double t = std::trunc(scaled);
    if (t < -2147483648.0 || t > 2147483647.0) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(t)) & MaxOf(to);
}

// An integer channel as a float: the value times the single-precision reciprocal of its
// maximum, rounded once to single precision (the product is exact in double).
float IntToFloat(std::uint32_t v, Depth from) {
    const float reciprocal = 1.0f / static_cast<float>(MaxOf(from));
    return static_cast<float>(static_cast<double>(v) * static_cast<double>(reciprocal));
}

Channels Convert(const Channels& in, Depth from, Depth to) {
    Channels out;
    for (int k = 0; k < 4; ++k) {
        if (to == Depth::kFloat)
            out.f[k] = IntToFloat(in.i[k], from);
        else if (from == Depth::kFloat)
            out.i[k] = FloatToInt(in.f[k], to);
        else
            out.i[k] = in.i[k] * MaxOf(to) / MaxOf(from);  // truncating integer rescale
    }
    return out;
}

}  // namespace

int LagImage::BytesPerPixel(std::int32_t format) {
    static constexpr int kBytes[4] = {2, 4, 8, 16};
    return kBytes[format & 3];
}

std::size_t LagImage::UnpackedSize(std::int32_t width, std::int32_t height, std::int32_t format) {
    if (format < 0 || format > 7 || width <= 0 || height <= 0) return 0;
    const std::uint64_t size = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                               static_cast<std::uint64_t>(BytesPerPixel(format));
    return size > kLagMaxImageBytes ? 0 : static_cast<std::size_t>(size);
}

void LagImage::ConvertPixels(std::int32_t width, std::int32_t height, std::int32_t sourceFormat,
                             std::span<const std::uint8_t> source, std::int32_t targetFormat,
                             std::span<std::uint8_t> target) {
    if (sourceFormat < 0 || sourceFormat > 7 || targetFormat < 0 || targetFormat > 7) return;
    const std::size_t inSize = UnpackedSize(width, height, sourceFormat);
    const std::size_t outSize = UnpackedSize(width, height, targetFormat);
    if (inSize == 0 || outSize == 0 || source.size() < inSize || target.size() < outSize) return;
    const Depth from = DepthOf(sourceFormat), to = DepthOf(targetFormat);
    const std::size_t inStep = static_cast<std::size_t>(BytesPerPixel(sourceFormat));
    const std::size_t outStep = static_cast<std::size_t>(BytesPerPixel(targetFormat));
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (from == to) {
        std::memcpy(target.data(), source.data(), inSize);
        return;
    }
    for (std::size_t i = 0; i < pixels; ++i)
        StorePixel(to, Convert(LoadPixel(from, source.data() + i * inStep), from, to), target.data() + i * outStep);
}

bool LagImage::DecodeLzss(std::span<const std::uint8_t> stream, std::span<std::uint8_t> destination) {
    return LzssDecodeStream(stream, destination);
}

namespace {

// Where an archive entry's data lies and what it unpacks to.
struct EntryPlace {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t format = 0;
    std::int32_t stored = 0;
    std::size_t size = 0;  // unpacked
};

// Walks the archive to the first entry named entryName and leaves the stream at its data.
// The place's size stays 0 when the entry cannot be had: its data missing from the file, or
// too short to unpack to its size.
EntryPlace FindEntry(FileStream* stream, std::string_view entryName) {
    EntryPlace place;
    std::uint8_t head[kLagFileHeaderSize] = {};
    if (ReadStream(stream, sizeof head, head) != sizeof head) return place;
    if (!EqualsIgnoringAsciiCase(std::string_view(reinterpret_cast<const char*>(head), 4), std::string_view("LAG\0", 4)))
        return place;

    for (;;) {
        std::uint8_t raw[kLagEntryHeaderSize] = {};  // a short last header reads as zeros
        if (ReadStream(stream, sizeof raw, raw) == 0) return EntryPlace{};  // not found
        ByteCursor header(raw);
        std::int32_t stored = 0;
        header.Skip(kLagNameSize);
        header.I32(place.width);
        header.I32(place.height);
        header.I32(place.format);
        header.I32(stored);

        const auto* nameBytes = reinterpret_cast<const char*>(raw);
        const void* terminator = std::memchr(nameBytes, 0, kLagNameSize);
        const bool named = terminator != nullptr &&
                           EqualsIgnoringAsciiCase(std::string_view(nameBytes, static_cast<const char*>(terminator) - nameBytes),
                                                   entryName);
        if (!named) {
            // A negative size would walk backwards forever; a size past the end ends the walk.
            if (stored < 0 || !SeekStream(stream, stored, kSeekCurrent)) return EntryPlace{};
            continue;
        }

        const std::size_t size = LagImage::UnpackedSize(place.width, place.height, place.format);
        if (size == 0) return place;
        // The entry's data must be there, and a packed stream able to unpack to the size,
        // before anyone allocates for it.
        const std::uint32_t left = StreamSize(stream) - TellStream(stream);
        if (LagImage::IsPacked(place.format)) {
            if (stored <= 0 || static_cast<std::uint32_t>(stored) > left ||
                size > LzssMaxUnpackedSize(static_cast<std::uint64_t>(stored)))
                return place;
        } else if (size > left) {
            return place;
        }
        place.stored = stored;
        place.size = size;
        return place;
    }
}

// Reads the data of the entry FindEntry found into out (its unpacked size), unpacking it.
bool ReadEntryData(FileStream* stream, const EntryPlace& place, std::span<std::uint8_t> out) {
    if (!LagImage::IsPacked(place.format))
        return ReadStream(stream, static_cast<std::uint32_t>(place.size), out.data()) == place.size;
    const auto stored = static_cast<std::size_t>(place.stored);
    const std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[stored]);  // every byte is read over
    if (ReadStream(stream, static_cast<std::uint32_t>(stored), packed.get()) != stored) return false;
    return LagImage::DecodeLzss({packed.get(), stored}, out.first(place.size));
}

}  // namespace

std::size_t LagImage::ReadEntry(std::string_view file, std::string_view entryName, std::int32_t* outWidth,
                                std::int32_t* outHeight, std::span<std::uint8_t> outPixels, std::int32_t* outFormat) {
    UniqueStream stream(OpenStream(file));
    if (!stream) return 0;
    const EntryPlace place = FindEntry(stream.get(), entryName);
    if (outWidth) *outWidth = place.width;
    if (outHeight) *outHeight = place.height;
    if (outFormat) *outFormat = place.format;
    if (place.size == 0) return 0;
    if (outPixels.empty()) return place.size;
    if (outPixels.size() < place.size) return 0;
    try {
        return ReadEntryData(stream.get(), place, outPixels) ? place.size : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

const char* LagImage::LoadBgra(std::string_view file, std::string_view entryName,
                               const std::function<std::span<std::uint8_t>(std::int32_t, std::int32_t)>& destination) {
    UniqueStream stream(OpenStream(file));
    if (!stream) return kLagLoadError;
    const EntryPlace place = FindEntry(stream.get(), entryName);
    const std::size_t bgraSize = UnpackedSize(place.width, place.height, 1);
    if (place.size == 0 || bgraSize == 0) return kLagLoadError;
    try {
        const std::span<std::uint8_t> target = destination(place.width, place.height);
        if (target.size() < bgraSize) return kLagLoadError;
        if (DepthOf(place.format) == Depth::k8)  // already blue, green, red, alpha bytes
            return ReadEntryData(stream.get(), place, target) ? nullptr : kLagLoadError;
        const std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[place.size]);  // every byte is read over
        if (!ReadEntryData(stream.get(), place, {pixels.get(), place.size})) return kLagLoadError;
        ConvertPixels(place.width, place.height, place.format, {pixels.get(), place.size}, 1, target);
        return nullptr;
    } catch (const std::bad_alloc&) {
        return kLagMemoryError;
    }
}

const char* LagImage::LoadAsDds(std::string_view file, std::string_view entryName) {
    std::vector<std::uint8_t> dds;
    std::int32_t width = 0, height = 0;
    const char* error = LoadBgra(file, entryName, [&](std::int32_t w, std::int32_t h) {
        width = w;
        height = h;
        dds.assign(kDdsHeaderSize + UnpackedSize(w, h, 1), 0);
        return std::span<std::uint8_t>(dds).subspan(kDdsHeaderSize);
    });
    if (error) return error;

    std::uint8_t* h = dds.data();
    StoreU32(h + 0, 0x20534444u);  // "DDS "
    StoreU32(h + 4, 124);
    StoreU32(h + 8, 0x1007);  // caps, height, width, pixel format
    StoreU32(h + 12, static_cast<std::uint32_t>(height) & 0xFFFF);
    StoreU32(h + 16, static_cast<std::uint32_t>(width) & 0xFFFF);
    StoreU32(h + 76, 32);
    StoreU32(h + 80, 0x41);  // RGB with alpha
    StoreU32(h + 88, 32);
    StoreU32(h + 92, 0x00FF0000u);
    StoreU32(h + 96, 0x0000FF00u);
    StoreU32(h + 100, 0x000000FFu);
    StoreU32(h + 104, 0xFF000000u);

    dds_ = std::move(dds);
    width_ = width;
    height_ = height;
    pitch_ = width * 4;
    return nullptr;
}

void LagImage::FreeDds() {
    dds_.clear();
    dds_.shrink_to_fit();
}

void LagImage::GetBuffer(const std::uint8_t** outBuffer, std::int32_t* outPitch) const {
    if (outBuffer) *outBuffer = dds_.empty() ? nullptr : dds_.data() + kDdsHeaderSize;
    if (outPitch) *outPitch = pitch_;
}

void LagImage::GetSize(std::int32_t* outWidth, std::int32_t* outHeight) const {
    if (outWidth) *outWidth = width_;
    if (outHeight) *outHeight = height_;
}
