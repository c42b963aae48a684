/*
 * Maps each glyph set to its sheet and to the source rectangle of one digit, and draws a clamped
 * value digit by digit, right-aligned, through the stage canvas.
 */
#include "source/task/StageDigits.h"

#include <algorithm>

StageSheet DigitSheet(DigitGlyphs set) { return set == DigitGlyphs::Small ? StageSheet::Panel : StageSheet::StageEffect; }

StageRect DigitSource(DigitGlyphs set, int digit) {
    const float d = static_cast<float>(digit);
    switch (set) {
        // Small 3 reads from x = 625 + 17·3 = 676; zero sits after nine at 795, which is 625 +
        // 17·10.
        case DigitGlyphs::Small: return {digit == 0 ? 795.0f : 625.0f + 17.0f * d, 0.0f, 17.0f, 25.0f};
        case DigitGlyphs::LargeTime:
        case DigitGlyphs::LargeStar: {
            const float row = set == DigitGlyphs::LargeTime ? 517.0f : 570.0f;
            return {digit == 0 ? 343.0f : 38.0f * (d - 1.0f), row, 38.0f, 53.0f};
        }
        case DigitGlyphs::Huge:
            if (digit == 0) return {216.0f, 852.0f, 54.0f, 65.0f};
            // Huge 1 to 5 lie on row 785 and 6 to 9 start again at x 0 on row 852, so 7 reads from
            // x 54; zero follows nine at 216.
            if (digit <= 5) return {54.0f * (d - 1.0f), 785.0f, 54.0f, 65.0f};
            return {54.0f * (d - 6.0f), 852.0f, 54.0f, 65.0f};
    }
    return {};
}

void DrawDigits(StageCanvas& canvas, DigitGlyphs set, int value, float right, float step, float y) {
    const int v = std::clamp(value, 0, 9999);
    const int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    int divisor = 1;
    for (int i = 1; i < n; ++i) divisor *= 10;
    for (int i = 0; i < n; ++i, divisor /= 10) {
        const StageRect src = DigitSource(set, v / divisor % 10);
        // For 305, n = 3 and divisor starts at 100, giving digits 3, 0 and 5 at right − 3·step,
        // right − 2·step and right − step.
        const StageRect dst{right - step * static_cast<float>(n) + step * static_cast<float>(i), y, src.w, src.h};
        canvas.DrawRect(DigitSheet(set), dst, src);
    }
}
