#pragma once
// Numbers of the in-stage scene's panel and result screens: right-aligned digit glyphs taken
// from the panel and stage-effects sheets.

#include "source/stage/StageCanvas.h"

enum class DigitGlyphs {
    Small,      // panel, 17 x 25
    LargeTime,  // stage effects, 38 x 53, the time row
    LargeStar,  // stage effects, 38 x 53, the star row
    Huge,       // stage effects, 54 x 65
};

// The glyph of one digit 0 to 9 on its sheet.
StageRect DigitSource(DigitGlyphs set, int digit);
StageSheet DigitSheet(DigitGlyphs set);

// Draws `value` with as many digits as it has, the last one ending at `right`, digits `step`
// apart, tops at `y`. The value is held to 0..9999, the four digits the screens have room for.
void DrawDigits(StageCanvas& canvas, DigitGlyphs set, int value, float right, float step, float y);
