// LAG archives from arbitrary bytes: finding entries, unpacking them, converting their
// pixels and building the DDS image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>
#include <unistd.h>

#include "formats/LagImage.h"
#include "formats/PackSlots.h"

namespace {

char gFolder[] = "/tmp/sornel-lag-fuzz-XXXXXX";
std::string gPath;

void RemoveFolder() {
    std::remove(gPath.c_str());
    rmdir(gFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The archive is read through the data lookup, from a private folder.
    if (!mkdtemp(gFolder)) std::abort();
    gPath = std::string(gFolder) + "/f.lag";
    std::atexit(RemoveFolder);
    InitPackSlots();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(gPath.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // Ask for the first entry's own name, so that matching entries are unpacked too.
    std::string name;
    for (std::size_t i = 8; i < size && i < 24 && data[i] != 0; ++i) name.push_back(static_cast<char>(data[i]));
    LagImage image;
    if (image.LoadAsDds(gPath, name) == nullptr) {
        std::int32_t w = 0, h = 0;
        image.GetSize(&w, &h);
        const auto dds = image.GetDdsData();
        const auto pixels = dds.subspan(kDdsHeaderSize);
        if (LagImage::UnpackedSize(w, h, 3) <= (1u << 20)) {
            for (std::int32_t target : {0, 2, 3}) {
                std::vector<std::uint8_t> out(LagImage::UnpackedSize(w, h, target));
                LagImage::ConvertPixels(w, h, 1, pixels, target, out);
                std::vector<std::uint8_t> back(pixels.size());
                LagImage::ConvertPixels(w, h, target, out, 1, back);
            }
        }
    }
    image.LoadAsDds(gPath, "no such entry");
    // Straight into a caller's buffer, as textures load, and refused by a buffer too short.
    std::vector<std::uint8_t> bgra;
    LagImage::LoadBgra(gPath, name, [&](std::int32_t w, std::int32_t h) {
        bgra.resize(LagImage::UnpackedSize(w, h, 1));
        return std::span<std::uint8_t>(bgra);
    });
    LagImage::LoadBgra(gPath, name, [](std::int32_t, std::int32_t) { return std::span<std::uint8_t>(); });
    return 0;
}
