#pragma once
// What the whole-program tests know of the story's maps and records.

#include <array>
#include <cstdint>
#include <string>

namespace e2e {

// A record no clear has written yet (its score, and its time).
inline constexpr std::int32_t kNoRecord = 2943;
// The boss maps in the order of the worlds, which is that of their records (64 on) and of the
// progress each gives.
inline const std::array<std::string, 8> kBossMaps = {"pellun", "vek",  "yarr",   "tarnel",
                                                     "skiv",   "gorvy", "fennil", "LastBattle"};

}  // namespace e2e
