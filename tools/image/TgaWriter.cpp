#include "tools/image/TgaWriter.h"

#include "tools/pack/ByteWriter.h"

std::vector<std::uint8_t> EncodeTga(const kit::Picture& picture) {
    ByteWriter out;
    out.U8(0);   // no image id
    out.U8(0);   // no colour map
    out.U8(2);   // uncompressed true colour
    out.Zeros(5);  // colour map fields (none)
    out.U16(0);  // origin
    out.U16(0);
    out.U16(static_cast<std::uint16_t>(picture.width));
    out.U16(static_cast<std::uint16_t>(picture.height));
    out.U8(32);
    out.U8(0x28);  // 8 alpha bits, first row at the top
    for (std::uint32_t px : picture.argb) out.U32(px);  // blue, green, red, alpha
    return std::move(out.Bytes());
}
