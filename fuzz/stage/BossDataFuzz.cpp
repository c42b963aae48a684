// Reads arbitrary bytes as a boss data file: every value read must print back to the same
// integers, a read that keeps fewer values must give the first of them (as many as it keeps
// when the bytes lie within its bound), and the groups built from them must use only what was
// read, held to the largest map.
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
    const std::size_t keep = size % 7;
    const auto first = ParseBossData(std::span(data, size), keep);
    // Past the bound of the values kept, fewer may be read.
    const bool withinBound = size <= keep * kBossDataBytesPerValue;
    if (first.size() > std::min(keep, values.size()) ||
        (withinBound && first.size() != std::min(keep, values.size())) ||
        !std::equal(first.begin(), first.end(), values.begin()))
        std::abort();

    const auto held = [](std::int32_t v) { return v >= 0 && v <= kBossPositionLimit; };
    std::size_t placed = 0;  // the first 256 whole triples that have a direction
    for (std::size_t i = 0; i + 3 <= values.size() && i < 3 * kMaxKnives; i += 3) placed += values[i] != 0 ? 1 : 0;
    const auto knives = KnivesFrom(values);
    if (knives.size() != placed) std::abort();
    for (const KnifePlacement& knife : knives)
        if (knife.direction == 0 || !held(knife.x) || !held(knife.y)) std::abort();
    const KovviPoints points = KovviPointsFrom(values);
    for (std::int32_t v : {points.point1X, points.point1Y, points.point2X, points.point2Y})
        if (!held(v)) std::abort();
    if (values.size() >= 4 && points.point2Y != std::clamp(values[3], 0, kBossPositionLimit)) std::abort();
    if (values.size() < 2 && (points.point1X != 0 || points.point1Y != 0)) std::abort();
    return 0;
}
