#pragma once
// The three pictures the editor shows, read at start-up from files beside the program: the
// 40-pixel chip sheet, the 80-pixel chip sheet and the view background with its help text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "editor/src/Surface.h"

namespace editor {

inline constexpr char kSmallSheetFile[] = "editor-chips40.png";
inline constexpr char kLargeSheetFile[] = "editor-chips80.png";
inline constexpr char kBackgroundFile[] = "editor-view.png";

// A picture file's bytes (PNG, BMP or TGA) as a 16-bit surface with the given colour key;
// nothing when the bytes are no picture the kit reads.
std::optional<Surface> DecodeSurface(std::span<const std::uint8_t> bytes, std::uint16_t colorKey);

// The same for a file; nothing when it cannot be read.
std::optional<Surface> LoadSurfaceFile(const std::string& path, std::uint16_t colorKey);

}  // namespace editor
