// Any bytes read as a stage map by the stage select and the records screen: the star count
// and the text come only from inside the bytes, and every cut of the text into names and
// lines stays inside it and within its length.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "source/task/Records.h"
#include "source/task/StageSelect.h"
#include "source/task/StageSelectMaps.h"

namespace {

bool Inside(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    DecodeStageStarCount(bytes);
    // The bytes themselves as a text, as well as the text of a valid trailer.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string decoded;
    if (const auto info = DecodeStageInfo(bytes)) {
        if (info->text.size() > kStageTextBytes) std::abort();
        decoded = info->text;
    }
    for (const std::string_view whole : {text, std::string_view(decoded)}) {
        const std::string_view name = StageNameOf(whole, 63);
        if (!Inside(name, whole) || name.size() > 63) std::abort();
        for (const std::string_view line : InfoTextLines(whole))
            if (!Inside(line, whole)) std::abort();
        for (const std::string_view line : PanelNameLines(name))
            if (!Inside(line, name) || line.size() > 12) std::abort();
        for (int world = 0; world < 8; ++world)
            if (!Inside(BossRowName(whole, world), whole)) std::abort();
    }
    for (std::int32_t stored = -1; stored <= 6; ++stored)
        if (!StarRatioText(stored, std::int32_t(size % 7) - 1)) std::abort();
    return 0;
}
