/*
 * Compares the kit's current frame with a stored PNG named after the test, or rewrites that PNG
 * instead when SORNEL_UPDATE_GOLDEN is "1". The golden must decode to the frame's size. Rows are
 * then scanned top to bottom, and the first differing pixel is reported in hex. An empty result
 * means a match.
 */
#include "Golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "kit/render/FrameBuffer.h"
#include "kit/render/Picture.h"

namespace kit::test {
namespace {

std::string GoldenPath(const std::string& name) {
    // Without SORNEL_SOURCE_DIR, the name "plain" resolves to "./tests/render/golden/plain.png",
    // relative to the working directory.
    const char* root = std::getenv("SORNEL_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/render/golden/" + name + ".png";
}

}  // namespace

std::string CompareFrameWithGolden(const std::string& name) {
    const FrameBuffer& frame = Frame();
    Picture actual{FrameBuffer::kWidth, FrameBuffer::kHeight, frame.color};
    const std::string path = GoldenPath(name);
    const char* update = std::getenv("SORNEL_UPDATE_GOLDEN");
    // Only the exact value "1" writes; any other value, such as "true", compares.
    if (update && std::string(update) == "1") {
        const auto png = EncodePng(actual, false);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return out ? std::string() : "cannot write " + path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing golden " + path + " (run with SORNEL_UPDATE_GOLDEN=1 to write it)";
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto golden = DecodePicture(bytes);
    if (!golden || golden->width != actual.width || golden->height != actual.height)
        return "unreadable golden " + path;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(actual.width) + static_cast<std::size_t>(x);
            // Alpha is forced to 0xFF on both sides, so only RGB counts: 0x00102030 and 0xFF102030
            // are equal.
            const std::uint32_t want = golden->argb[i] | 0xFF000000u, got = actual.argb[i] | 0xFF000000u;
            if (want != got) {
                std::ostringstream msg;
                msg << name << ": pixel (" << x << ", " << y << ") is " << std::hex << got << ", golden "
                    << want;
                return msg.str();
            }
        }
    }
    return {};
}

}  // namespace kit::test
