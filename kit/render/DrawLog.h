#pragma once
// A record of every quad the sprite batches render and every text the glyph fonts render, for
// tests and tools that check a screen's layout without comparing pictures. Off unless
// switched on; it costs nothing then.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/render/Rect.h"

namespace kit {

struct LoggedQuad {
    std::string sheet;  // the texture's file and entry ("path[entry]"); empty without one
    Rect dst;
    Rect src;
    float z = 0.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
    std::uint16_t angle = 0;
    int blending = 0;  // the blending type the quad was rendered with
};

struct LoggedText {
    // The font: its LFD file for a font read from one, else "<height>px" of the run-time font
    // its glyphs were made from.
    std::string font;
    int x = 0;  // the first line's top-left, as queued
    int y = 0;
    std::uint32_t colour = 0xFFFFFFFFu;
    std::string text;  // Shift-JIS, as queued

    bool operator==(const LoggedText&) const = default;
};

// Switching the log on or off empties it.
void EnableDrawLog(bool on);
bool DrawLogEnabled();
// The quads rendered since the log was switched on or last cleared, in render order.
const std::vector<LoggedQuad>& DrawLog();
// The texts rendered since then, in render order.
const std::vector<LoggedText>& TextLog();
// Empties both logs.
void ClearDrawLog();
// Called by the batches for each quad they render.
void LogQuad(LoggedQuad quad);
// Called by the glyph fonts for each text they render.
void LogText(LoggedText text);

}  // namespace kit
