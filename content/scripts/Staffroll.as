// The staff roll after the final battle: many lines of text rising over the night sky.
#include "Story.as"

// Pixels per second of script time that the roll rises.
const float kRollSpeed = 40.0f;

// The roll's lines; an empty string leaves a gap.
const array<string> kRoll = {
    "Sorvin and Nelet",
    "",
    "Story",
    "The Sornel team",
    "",
    "Stages",
    "Quellwood, the Ravelholm, Ombrisk, Tessmire",
    "Wendmoor, Lorvane, Varnhold Shrine",
    "",
    "Pictures",
    "Drawn by our own tools",
    "",
    "Music and sounds",
    "Played by our own synthesizer",
    "",
    "Thank you for playing!"
};

// Keeps the roll's font sprites rising; each step of the roll is one frame.
class Roll
{
    array<font_sprite@> lines;
    float top = 480.0f;
    float speed = kRollSpeed;
    bool done = false;

    Roll(const font &in face)
    {
        string characters;
        for (uint i = 0; i < kRoll.length(); ++i)
            characters += kRoll[i];
        font_message glyphs;
        glyphs.SetMessage(characters);
        for (uint i = 0; i < kRoll.length(); ++i)
        {
            font_sprite line;
            line.Init(face, glyphs);
            line.SetMessage(kRoll[i]);
            line.dst_z = 100.0f;
            line.color = i == 0 ? 0xFFFFE8A0 : 0xFFFFFFFF;
            line.RequestDraw();
            lines.insertLast(line);
        }
        Place();
    }

    void Place()
    {
        for (uint i = 0; i < lines.length(); ++i)
            lines[i].dst = rect(320 - 6 * int(kRoll[i].length()), top + 36 * i, 0, 0);
    }

    void tick()
    {
        while (!done)
        {
            top -= GetDeltaTime() * speed;
            Place();
            done = top + 36 * lines.length() < 0;
            suspend();
        }
    }
}

void main()
{
    SetCaptionName("Staff roll");
    LoadBGM("SNBE01.ogg");
    PlayBGM();

    Curtain curtain;
    // The sky right of the moon: the white lines cross nothing as pale as they are.
    sprite@ sky = Backdrop("yoruBG.lag", "BG", 640, 0);
    font face;
    face.size = 22;
    Roll roll(face);
    int rolling = RegisterAsyncExecuteObj(any(@roll), "void tick()");
    curtain.Open(1.0f);
    // Each click doubles the roll's pace.
    while (!roll.done)
    {
        if (GetMouseData().st_l == MOUSE_PUSH)
            roll.speed *= 2.0f;
        suspend();
    }
    ReleaseAsyncExecuteObj(rolling);
    curtain.Close(1.0f);
}
