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

// A PNG file's bytes as a 16-bit surface with the given colour key; nothing unless every chunk
// of the file lies inside it, it ends with its end chunk, and the kit decodes it.
std::optional<Surface> DecodeSurface(std::span<const std::uint8_t> bytes, std::uint16_t colorKey);

// The same for a file; nothing when it cannot be read.
std::optional<Surface> LoadSurfaceFile(const std::string& path, std::uint16_t colorKey);

}  // namespace editor
