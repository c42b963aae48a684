#pragma once
// Creation and release of the system glyph font through the kit.

class CFontSprite2D;

// "font.lfd" with ".tga" sheets; null when it cannot be made.
CFontSprite2D* CreateSystemGlyphFont();
// Null is ignored.
void ReleaseSystemGlyphFont(CFontSprite2D* font);
