// Reads arbitrary bytes as a boss data file: every value read must print back to the same
// integers, and the groups built from them must use only what was read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "source/stage/BossData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto values = ParseBossData(std::span(data, size));
    std::string text;
    for (std::int32_t v : values) text += std::to_string(v) + "\n";
    const auto again = ParseBossData(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (again != values) std::abort();
    if (KnivesFrom(values).size() != values.size() / 3) std::abort();
    const KovviPoints points = KovviPointsFrom(values);
    if (values.size() >= 4 && points.point2Y != values[3]) std::abort();
    return 0;
}
