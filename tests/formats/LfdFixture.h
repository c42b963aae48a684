#pragma once
// A small LFD font for the tests: two sheets, two glyphs, and a code that names a glyph past
// the last one.

#include "formats/GlyphSheetFont.h"
#include "tools/image/LfdWriter.h"

inline LfdFont SmallLfd() {
    LfdFont f;
    f.fontSize = 16;
    f.sheetWidth = 256;
    f.sheetHeight = 128;
    f.sheetNames = {"font0", "font1"};
    f.codeMap.fill(kNoGlyph);
    f.codeMap['A'] = 0;
    f.codeMap[GlyphSheetFont::GlyphIndexOfCode(0x82A0)] = 1;
    f.codeMap['B'] = 5;  // past the glyph count: no glyph
    f.records = {GlyphRecord{0, -2, 10, -1, 1, 2, 11, 20}, GlyphRecord{1, 3, 18, 0, 20, 0, 38, 18}};
    return f;
}
