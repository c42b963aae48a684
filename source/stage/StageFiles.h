#pragma once
// Stage maps and boss data files are opened by path from the program folder, never through the
// packs. Paths are the game's Shift-JIS names; the file layer turns them into host paths.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadStageFile(std::string_view path);
