// The opening, played when a save slot starts for the first time.
#include "Story.as"
// A second include of the same file is ignored.
#include "Story.as"

// A Shift-JIS line: kept in a triple-quoted literal, where every trail byte is safe.
const string kWelcome = """ようこそ、ソルヴィンとネレットの物語へ。""";

// The title card's words, two lines in one font sprite.
const string kTitle = "Sorvin and Nelet\nA story of two travellers";

// The doll drifts across the sky while the opening runs: a background loop by code string.
sprite@ gDoll;

void DriftDoll()
{
    float x = -40.0f;
    while (true)
    {
        x += GetDeltaTime() * 30.0f;
        if (x > 680.0f) x = -40.0f;
        gDoll.dst.x = x;
        suspend();
    }
}

void main()
{
    SetCaptionName("Opening");
    LoadBGM("SNBW01.ogg");
    PlayBGM();
    LoadSE("SNS014.ogg", 0);
    LoadSE("SNS019.ogg", 1);

    Curtain curtain;
    sprite@ sky = Backdrop("yoruBG.lag", "BG");

    sprite@ doll = StoryDoll();
    doll.SetDst(rect(-40, 90, 0, 0));
    doll.RequestDraw();
    @gDoll = doll;
    int drifting = RegisterAsyncExecute("DriftDoll();");

    // The title card: large words that rise into place by total time.
    font big;
    big.size = 36;
    big.is_bold = true;
    font_message titleGlyphs;
    titleGlyphs.SetMessage(kTitle);
    titleGlyphs.is_antialias = true;
    font_sprite title;
    title.Init(big, titleGlyphs);
    title.SetMessage(kTitle);
    title.dst_z = 50.0f;
    title.color = 0xFFFFE8A0;
    // Placed where its rise begins before it is first drawn: the curtain opens first.
    title.dst = rect(120, 310, 0, 0);
    title.RequestDraw();

    curtain.Open(1.0f);
    PlaySE(0);
    float start = GetTotalTime();
    while (GetTotalTime() - start < 2.0f)
    {
        float rise = 1.0f - (GetTotalTime() - start) / 2.0f;
        title.dst = rect(120, 250 + 60 * rise, 0, 0);
        suspend();
    }
    // Below the moon, which the view shows at x 160-290, y 100-230.
    title.dst = rect(120, 250, 0, 0);
    sleep(0.5f);

    TextBox box(kWelcome + "Nelet sets out to find Sorvin. Click to steer her." +
                "Stars, keys and switches help her on the way.", 20);
    box.Say(kWelcome);
    box.Say("Nelet sets out to find Sorvin. Click to steer her.");
    PlaySE(1);
    box.Say("Stars, keys and switches help her on the way.");
    box.Hide();

    ReleaseAsyncExecute(drifting);
    @gDoll = null;
    curtain.Close(1.0f);
    StopBGM();
}
