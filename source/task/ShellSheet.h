#pragma once
// A sheet of the title, the stage select or the records screen: its texture and the sprite
// batch that draws it, loaded and released together.

class CSprite2D;
class CTexture;

struct ShellSheet {
    CTexture* texture = nullptr;
    CSprite2D* sprite = nullptr;
};

// The LAG entry and a batch of `capacity` quads bound to it.
ShellSheet LoadShellSheet(const char* file, const char* entry, int capacity);
// Releases both and empties the sheet; an empty sheet is left as it is.
void ReleaseShellSheet(ShellSheet& sheet);
