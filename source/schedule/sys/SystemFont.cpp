#include "source/schedule/sys/SystemFont.h"

// The kit's glyph-sheet fonts are not part of this build yet: the system font stays null,
// which every text call treats as absent.
CFontSprite2D* CreateSystemGlyphFont() { return nullptr; }

void ReleaseSystemGlyphFont(CFontSprite2D* /*font*/) {}
