/*
 * Builds LAG archive bytes: an eight-byte header, then for each entry a name field, four 32-bit
 * integers (width, height, format and stored size) and the stored data. BuildLag checks each entry
 * just before writing it and gives no archive at the first bad one. Formats that LagImage reports
 * as packed are LZSS-encoded, and the rest are stored as they are. LagEntryFromPicture turns a
 * picture's ARGB pixels into bytes and converts them into the format's layout, sized by the same
 * UnpackedSize that BuildLag checks against.
 */
#include "tools/image/LagWriter.h"

#include "formats/LagImage.h"
#include "tools/pack/ByteWriter.h"
#include "tools/pack/LzssEncoder.h"

std::optional<std::vector<std::uint8_t>> BuildLag(std::span<const LagEntry> entries, std::string* error) {
    // Stores the reason when the caller asked for one and yields nullopt, so every check can
    // return its result directly.
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    ByteWriter out;
    out.Append(std::string_view("LAG\0\0\0\0\0", 8));
    for (const LagEntry& e : entries) {
        // A name shorter than kLagNameSize always leaves at least one zero of padding in the
        // field. A name containing a NUL is refused because readers cut the name there.
        if (e.name.empty() || e.name.size() >= kLagNameSize || e.name.find('\0') != std::string::npos)
            return fail("entry name '" + e.name + "' must have 1 to 15 bytes");
        if (e.format < 0 || e.format > 7) return fail("entry '" + e.name + "' has a format outside 0 to 7");
        const std::size_t size = LagImage::UnpackedSize(e.width, e.height, e.format);
        // An UnpackedSize of zero, for example from a zero width, also rejects the entry.
        if (size == 0 || e.pixels.size() != size) return fail("entry '" + e.name + "' has the wrong number of bytes");
        const std::vector<std::uint8_t> data = LagImage::IsPacked(e.format) ? LzssEncodeStream(e.pixels) : e.pixels;
        out.Field(e.name, kLagNameSize);
        out.I32(e.width);
        out.I32(e.height);
        out.I32(e.format);
        // For packed formats the stored size is the packed size, so a reader can skip an entry
        // without unpacking it.
        out.I32(static_cast<std::int32_t>(data.size()));
        out.Append(data);
    }
    return std::move(out.Bytes());
}

LagEntry LagEntryFromPicture(const std::string& name, const kit::Picture& picture, std::int32_t format) {
    LagEntry e{name, picture.width, picture.height, format, {}};
    std::vector<std::uint8_t> bgra(picture.argb.size() * 4);
    for (std::size_t i = 0; i < picture.argb.size(); ++i) {
        const std::uint32_t px = picture.argb[i];
        // The pixel is split lowest byte first: 0x80FF0000 becomes the bytes 00 00 FF 80.
        bgra[i * 4] = static_cast<std::uint8_t>(px);
        bgra[i * 4 + 1] = static_cast<std::uint8_t>(px >> 8);
        bgra[i * 4 + 2] = static_cast<std::uint8_t>(px >> 16);
        bgra[i * 4 + 3] = static_cast<std::uint8_t>(px >> 24);
    }
    // The buffer is sized for the target format before ConvertPixels fills it.
    e.pixels.resize(LagImage::UnpackedSize(picture.width, picture.height, format));
    LagImage::ConvertPixels(picture.width, picture.height, 1, bgra, format, e.pixels);
    return e;
}
