// Helpers shared by the story scripts: waiting for a click, fades, a curtain, typewriter
// text, a bobbing animator and a spinning doll, and the two scene shapes that the boss and
// world-clear scripts call.

// Bytes of text the typewriter shows per second of script time.
const float kTypeSpeed = 48.0f;

// Waits for a press of the left button. Holding Ctrl reads as a press in every frame, so it
// hurries a scene along.
void WaitClick()
{
    while (GetMouseData().st_l != MOUSE_PUSH)
        suspend();
}

// The colour with its alpha set from 0 (clear) to 1 (solid).
uint WithAlpha(uint colour, float alpha)
{
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    return (colour & 0x00FFFFFF) | (uint(alpha * 255.0f) << 24);
}

// Fades a sprite's alpha from `from` to `to` over `seconds` of script time.
void Fade(sprite@ s, float from, float to, float seconds)
{
    float t = 0.0f;
    while (t < seconds)
    {
        s.color = WithAlpha(s.color, from + (to - from) * t / seconds);
        suspend();
        t += GetDeltaTime();
    }
    s.color = WithAlpha(s.color, to);
}

// A black sheet in front of everything, text included, that opens and closes a scene.
class Curtain
{
    sprite@ black;

    Curtain()
    {
        @black = sprite("black.lag", "black");
        black.SetSrc(rect(0, 0, 8, 8));
        // Written directly: the zero-size rule of SetDst does not apply here.
        black.dst = rect(0, 0, 640, 480);
        black.dst_z = 1.0f;
        black.RequestDraw();
    }

    void Open(float seconds)
    {
        Fade(black, 1.0f, 0.0f, seconds);
        black.CancelDraw();
    }

    void Close(float seconds)
    {
        black.RequestDraw();
        Fade(black, 0.0f, 1.0f, seconds);
    }
}

// A line of text over a dark panel, written out by a typewriter; at the foot of the screen
// unless the scene gives the panel's top.
class TextBox
{
    font face;
    font_message glyphs;
    font_sprite line;
    sprite panel;
    // The panel's lower edge, for scenes that lay things out below it.
    int bottom;

    // `characters` holds every character the box will show.
    TextBox(const string &in characters, int size, int top = 360)
    {
        bottom = top + 96;
        face.SetFontName("ＭＳ ゴシック");
        face.size = size;
        glyphs.SetMessage(characters);
        line.Init(face, glyphs);
        line.dst = rect(48, top + 12, 0, 0);
        line.dst_z = 100.0f;
        line.color = 0xFFFFFFFF;

        // The panel shares the curtain's picture; behind the text by depth. Opaque, so no
        // bright part of a backdrop shows behind the words.
        panel = sprite("black.lag", "black");
        panel.SetSrc(rect(0, 0, 8, 8));
        panel.SetDst(rect(32, top, 576, 96));
        panel.SetDstZ(20000.0f);
        panel.SetColor(0xFFFFFFFF);
    }

    // Types the text out; a click shows the rest at once, and the next click goes on.
    void Say(const string &in text)
    {
        panel.RequestDraw();
        line.SetMessage(text);
        line.draw_len = 0;
        line.RequestDraw();
        float shown = 0.0f;
        while (line.draw_len >= 0 && line.draw_len < int(text.length()))
        {
            suspend();
            if (GetMouseData().st_l == MOUSE_PUSH)
            {
                line.draw_len = -1;
                suspend();
                break;
            }
            shown += GetDeltaTime() * kTypeSpeed;
            line.draw_len = int(shown);
        }
        line.draw_len = -1;
        WaitClick();
    }

    void Hide()
    {
        line.CancelDraw();
        panel.CancelDraw();
    }
}

// Moves a sprite up and down by script time; run as an asynchronous method.
class Bobber
{
    sprite@ target;
    float baseY;
    float height;

    Bobber(sprite@ s, float h)
    {
        @target = s;
        baseY = s.dst.y;
        height = h;
    }

    void tick()
    {
        while (true)
        {
            target.dst.y = baseY + height * sin(GetTotalTime() * 2.5f);
            suspend();
        }
    }
}

// The doll that SpinStar turns, a background loop started by code string.
sprite@ gStar;

void SpinStar()
{
    while (true)
    {
        if (gStar !is null)
            gStar.angle = gStar.angle + uint(GetDeltaTime() * 16384.0f);
        suspend();
    }
}

// The world's backdrop: a 640 x 480 view of its background picture, by default the one at the
// start (its top left).
sprite@ Backdrop(const string &in file, const string &in entry, int viewX = 0, int viewY = 0)
{
    sprite back(file, entry);
    back.SetSrc(rect(viewX, viewY, 640, 480));
    back.SetDst(rect(0, 0, 0, 0));
    back.dst_z = 40000.0f;
    back.RequestDraw();
    return back;
}

// The text box's top in the story scenes with their characters on the ground: the top of the
// screen, so that it hides neither them nor the ground.
const int kUpperBox = 48;
// Room left between the text box and what turns or bobs below it.
const int kBelowBox = 8;

// The doll of the doll sheet without the cursor's pointer tip.
sprite@ StoryDoll()
{
    sprite doll("tassik.lag", "tassik");
    doll.SetSrc(rect(64, 0, 40, 40));
    return doll;
}

// A boss introduction: Nelet before the boss of the world, who bobs as it waits, both on the
// ground of the lower half of the world's background (its ground line at y `ground` of the
// screen). The boss is one whole frame of its sheet, shown at twice its size; it keeps below
// the text box at the top.
void BossScene(int world, const string &in place, const string &in backFile, const string &in backEntry, int ground,
               const string &in bossFile, const string &in bossEntry, const rect &in bossCell,
               const string &in first, const string &in second)
{
    SetCaptionName("World " + world + ": " + place);
    LoadBGM(world == 8 ? "SNBB02.ogg" : "SNBB01.ogg");
    PlayBGM();
    LoadSE("SNS003.ogg", 0);
    LoadSE("SNS013.ogg", 1);

    Curtain curtain;
    sprite@ back = Backdrop(backFile, backEntry, 0, 480);
    TextBox box(first + second, 20, kUpperBox);
    // Her first cell puts her feet 95% of the way down, so it is drawn 114 px above the ground.
    sprite nelet("nelet.lag", "nelet");
    nelet.SetSrc(rect(0, 0, 60, 80));
    nelet.SetDst(rect(100, ground - 114, 90, 120));
    nelet.RequestDraw();
    // Her shadow: a copy, darker and a little behind her (deeper than her 32767, nearer than
    // the backdrop).
    sprite shadow(nelet);
    shadow.dst = rect(108, ground - 108, 90, 120);
    shadow.dst_z = 32800.0f;
    shadow.color = 0x60000000;

    // The boss bobs 12 px about its middle height: at its lowest it rests on the ground, unless
    // its highest would reach the text box.
    const float bob = 12.0f;
    float bossTop = ground - 2 * bossCell.h - bob;
    if (bossTop - bob < box.bottom + kBelowBox)
        bossTop = box.bottom + kBelowBox + bob;
    sprite boss(bossFile, bossEntry);
    boss.SetSrc(bossCell);
    boss.SetDst(rect(480 - bossCell.w, bossTop, 2 * bossCell.w, 2 * bossCell.h));
    boss.dst_z = 32000.0f;
    boss.RequestDraw();
    Bobber bobber(boss, bob);
    int bobbing = RegisterAsyncExecuteObj(any(@bobber), "void tick()");

    curtain.Open(0.6f);
    box.Say(first);
    PlaySE(0);
    box.Say(second);
    PlaySE(1);
    box.Hide();
    ReleaseAsyncExecuteObj(bobbing);
    sleep(0.5f);
    curtain.Close(0.6f);
}

// A world clear: Nelet and Sorvin together beside the spinning doll, standing on the ground of
// the lower half of the world's background, whose ground line lies at y `ground` of the screen.
void ClearScene(int world, const string &in place, const string &in backFile, const string &in backEntry,
                int ground, const string &in first, const string &in second)
{
    SetCaptionName("World " + world + ": " + place + " - Clear");
    LoadBGM("SNBW0" + (1 + (world - 1) % 4) + ".ogg");
    PlayBGM();
    LoadSE("SNS019.ogg", 2);
    LoadSE("SNS014.ogg", 3);

    Curtain curtain;
    sprite@ back = Backdrop(backFile, backEntry, 0, 480);
    TextBox box(first + second, 20, kUpperBox);
    // Both cells put the feet 95% of the way down, so each is drawn 114 px above the ground.
    sprite nelet("nelet.lag", "nelet");
    nelet.SetSrc(rect(0, 400, 60, 80));
    nelet.SetDst(rect(220, ground - 114, 90, 120));
    nelet.RequestDraw();
    sprite sorvin("sorvin.lag", "sorvin");
    sorvin.SetSrc(rect(0, 0, 80, 80));
    sorvin.SetDst(rect(320, ground - 114, 120, 120));
    sorvin.RequestDraw();

    // The doll spins at their head height right of Sorvin, clear of both of them; turned, its
    // 64 px square reaches 14 px further out, which must stay below the text box. It stands in
    // front of the text layer's depth split, so it is drawn after it.
    int dollTop = ground - 130;
    if (dollTop - 14 < box.bottom + kBelowBox)
        dollTop = box.bottom + kBelowBox + 14;
    sprite@ star = StoryDoll();
    star.SetDst(rect(466, dollTop, 64, 64));
    star.dst_z = 500.0f;
    star.RequestDraw();
    @gStar = star;
    int spinning = RegisterAsyncExecute("SpinStar();");

    curtain.Open(0.6f);
    PlaySE(2);
    box.Say(first);
    PlaySE(3);
    box.Say(second);
    box.Hide();
    ReleaseAsyncExecute(spinning);
    @gStar = null;
    curtain.Close(0.6f);
}
