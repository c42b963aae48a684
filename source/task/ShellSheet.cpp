/*
 * Loads a LAG texture entry into a new sprite batch of `capacity` quads bound at slot 0; releasing
 * frees the batch, then the texture, and resets the sheet to empty.
 */
#include "source/task/ShellSheet.h"

#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"

ShellSheet LoadShellSheet(const char* file, const char* entry, int capacity) {
    ShellSheet sheet;
    sheet.texture = CTexture::CreateFromLAG(file, entry, 0);
    sheet.sprite = CSprite2D::Create(capacity, 1, 0);
    CSprite2D::SetTexture(sheet.sprite, 0, sheet.texture);
    return sheet;
}

void ReleaseShellSheet(ShellSheet& sheet) {
    CSprite2D::Release(sheet.sprite);
    CTexture::Release(sheet.texture);
    sheet = {};
}
