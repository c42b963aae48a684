// Helpers shared by the story scripts.

// Waits for a press of the left button. Holding Ctrl reads as a press in every frame, so it
// hurries a scene along.
void WaitClick()
{
    while (GetMouseData().st_l != MOUSE_PUSH)
        suspend();
}

// Shows one text, white on the scene, until a click.
void ShowLine(const string &in text)
{
    font face;
    face.size = 20;
    face.is_bold = true;

    font_message glyphs;
    glyphs.SetMessage(text);

    font_sprite line;
    line.Init(face, glyphs);
    line.SetMessage(text);
    line.dst = rect(40, 220, 0, 0);
    line.dst_z = 100.0f;
    line.color = 0xFFFFFFFF;
    line.RequestDraw();
    WaitClick();
    line.CancelDraw();
}

// The boss scene before world `world`'s boss map.
void BossScene(int world, const string &in line)
{
    SetCaptionName("World " + world + " - Boss");
    ShowLine(line);
}

// The scene after world `world`'s boss is beaten.
void ClearScene(int world, const string &in line)
{
    SetCaptionName("World " + world + " - Clear");
    ShowLine(line);
}
