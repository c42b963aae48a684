// Reads arbitrary bytes as a boss data file: every value read must print back to the same
// integers, and the groups built from them must use only what was read.
#include <algorithm>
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
    std::size_t placed = 0;  // whole triples with a direction, up to the cap
    for (std::size_t i = 0; i + 3 <= values.size(); i += 3) placed += values[i] != 0 ? 1 : 0;
    const auto knives = KnivesFrom(values);
    if (knives.size() != std::min(placed, kMaxKnives)) std::abort();
    for (const KnifePlacement& knife : knives)
        if (knife.direction == 0) std::abort();
    const KovviPoints points = KovviPointsFrom(values);
    if (values.size() >= 4 && points.point2Y != values[3]) std::abort();
    return 0;
}
