// The script interface as scripts see it: every declaration, the mouse blocks, sound, the
// speed factor and the caption.

#include "AdvTestSupport.h"

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/sound/KitSound.h"
#include "source/adv/SceneSounds.h"
#include "source/adv/ScriptGlobals.h"
#include "source/adv/SoundFunctions.h"
#include "source/schedule/GameMain.h"
#include "source/task/InputGlobals.h"

#include <angelscript.h>

#include <cmath>
#include <limits>

namespace {

using namespace AngelScript;
using advtest::AdvTest;
using advtest::Notes;

// Returns the engine's registered global function whose declaration matches, or null when there is
// none.
asIScriptFunction* GlobalFunction(asIScriptEngine* engine, const char* declaration) {
    return engine->GetGlobalFunctionByDecl(declaration);
}

// True only when the type is registered and has a method with this declaration. An unknown type
// yields false instead of a null dereference.
bool HasMethod(asIScriptEngine* engine, const char* type, const char* declaration) {
    asITypeInfo* info = engine->GetTypeInfoByName(type);
    return info && info->GetMethodByDecl(declaration);
}

// True only when the type is registered and has a factory with this declaration. An unknown type
// yields false.
bool HasFactory(asIScriptEngine* engine, const char* type, const char* declaration) {
    asITypeInfo* info = engine->GetTypeInfoByName(type);
    return info && info->GetFactoryByDecl(declaration);
}

// The names and declarations of a type's properties, "type name" with the engine's spacing.
std::vector<std::string> Properties(asIScriptEngine* engine, const char* type) {
    std::vector<std::string> names;
    asITypeInfo* info = engine->GetTypeInfoByName(type);
    // The loop condition tests `info` on every pass, so an unregistered type gives an empty list.
    // The list follows property index order, so the tests check the order as well as the names.
    for (asUINT i = 0; info && i < info->GetPropertyCount(); ++i) names.push_back(info->GetPropertyDeclaration(i));
    return names;
}

// The kit is not started here: the test only inspects what the host registered on its engine and
// runs no script.
TEST_F(AdvTest, EveryDeclarationOfTheInterfaceIsRegistered) {
    auto host = MakeHost();
    asIScriptEngine* engine = host->Engine();
    for (const char* declaration :
         {"void dbgPrint(const string& in)", "void dbgPrintScreen(int x, int y, const string& in)", "void suspend()",
          "void sleep(float time)", "float GetTotalTime()", "float GetDeltaTime()",
          "int RegisterAsyncExecute(const string &in)", "int RegisterAsyncExecuteObj(const any &in, const string &in)",
          "void ReleaseAsyncExecute(uint)", "void ReleaseAsyncExecuteObj(uint)", "mousedata GetMouseData()",
          "mousedata GetPrevMouseData()", "void LoadBGM(string &in)", "void PlayBGM()", "void StopBGM()",
          "void LoadSE(string &in, int)", "void PlaySE(int)", "void StopSE(int)", "void  SetSpeed(float)",
          "float GetSpeed()", "void  SetCaptionName(string &in)"}) {
        // Each declaration of the interface must resolve to a registered global function.
        EXPECT_NE(GlobalFunction(engine, declaration), nullptr) << declaration;
    }
    for (const char* constant : {"const int MOUSE_FREE", "const int MOUSE_PULL", "const int MOUSE_PUSH",
                                 "const int MOUSE_HOLD"}) {
        // The engine returns a negative index for a global property it cannot find, so a
        // non-negative index means the constant is registered.
        EXPECT_GE(engine->GetGlobalPropertyIndexByDecl(constant), 0) << constant;
    }
    // Each property list is compared in full and in order, so an extra, missing or reordered
    // property fails.
    EXPECT_EQ(Properties(engine, "mousedata"),
              (std::vector<std::string>{"int x", "int y", "int w", "int mx", "int my", "bool click_l", "bool click_r",
                                        "bool click_w", "bool dclick_l", "bool dclick_r", "bool dclick_w", "int st_l",
                                        "int st_r", "int st_w"}));
    EXPECT_EQ(Properties(engine, "rect"), (std::vector<std::string>{"float x", "float y", "float w", "float h"}));
    EXPECT_EQ(Properties(engine, "sprite"),
              (std::vector<std::string>{"rect src", "rect dst", "float dst_z", "uint color", "uint angle"}));
    EXPECT_EQ(Properties(engine, "font"), (std::vector<std::string>{"int size", "bool is_bold", "bool is_italic"}));
    EXPECT_EQ(Properties(engine, "font_message"),
              (std::vector<std::string>{"bool is_alpha", "bool is_zsort", "bool is_antialias"}));
    EXPECT_EQ(Properties(engine, "font_sprite"),
              (std::vector<std::string>{"int draw_len", "rect dst", "float dst_z", "uint color"}));

    for (const char* declaration :
         {"void RequestDraw()", "void CancelDraw()", "const rect& GetSrc()", "const rect& GetDst()", "float GetDstZ()",
          "uint GetColor()", "uint GetAngle()", "void SetSrc(const rect &in)", "void SetDst(const rect &in)",
          "void SetDstZ(float)", "void SetColor(uint)", "void SetAngle(uint)", "sprite &opAssign(const sprite &in)"}) {
        EXPECT_TRUE(HasMethod(engine, "sprite", declaration)) << declaration;
    }
    // The three sprite factories take nothing, a sprite to copy, and two strings.
    for (const char* declaration : {"sprite@ f()", "sprite@ f(const sprite &in)",
                                    "sprite@ f(const string &in, const string &in)"}) {
        EXPECT_TRUE(HasFactory(engine, "sprite", declaration)) << declaration;
    }
    for (const char* declaration : {"void SetFontName(const string &in)", "void GetFontName(string &out)",
                                    "font& opAssign(const font &in)"}) {
        EXPECT_TRUE(HasMethod(engine, "font", declaration)) << declaration;
    }
    for (const char* declaration : {"void SetMessage(const string &in)", "void GetMessage(string &out)",
                                    "font_message& opAssign(const font_message &in)"}) {
        EXPECT_TRUE(HasMethod(engine, "font_message", declaration)) << declaration;
    }
    for (const char* declaration : {"void SetMessage(const string &in)", "void GetMessage(string &out)",
                                    "void RequestDraw()", "void CancelDraw()",
                                    "void Init(const font &in, const font_message &in)",
                                    "font_sprite& opAssign(const font_sprite &in)"}) {
        EXPECT_TRUE(HasMethod(engine, "font_sprite", declaration)) << declaration;
    }
    // Each of the three font types needs both a default factory and a copy factory.
    for (const char* type : {"font", "font_message", "font_sprite"}) {
        const std::string name = type;
        EXPECT_TRUE(HasFactory(engine, type, (name + "@ f()").c_str())) << type;
        EXPECT_TRUE(HasFactory(engine, type, (name + "@ f(const " + name + " &in)").c_str())) << type;
    }
}

TEST_F(AdvTest, ScriptsReadThisAndThePreviousFramesMouseBlocks) {
    // The scripted input moves the mouse to 120,80 and presses the left button.
    StartKit("1 move 120 80\n1 press left\n");
    auto host = LoadHost(R"(
        void main() {
            mousedata now = GetMouseData();
            mousedata prev = GetPrevMouseData();
            note(now.x + "," + now.y + " " + now.st_l + " " + now.click_l + " prev " + prev.st_l);
            note("" + MOUSE_FREE + MOUSE_PULL + MOUSE_PUSH + MOUSE_HOLD);
        })");
    Frame(*host);
    // After one frame, the current block shows the press as state 2, which is MOUSE_PUSH by the
    // second note "0123", with click_l set. The previous block still holds 0, which is MOUSE_FREE.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"120,80 2 true prev 0", "0123"}));
}

TEST_F(AdvTest, CaptionNamesFollowTheTitleAfterAFullWidthBlank) {
    StartKit();
    auto host = LoadHost(R"(
        void main() { SetCaptionName("Boss"); suspend(); SetCaptionName(""); })");
    // The first frame sets "Boss" and suspends, and the second frame sets an empty name.
    Frame(*host);
    Frame(*host);
    const std::string title = kGameTitle;
    const std::vector<std::string>& captions = kit::headless::Captions();
    ASSERT_GE(captions.size(), 2u);
    // The second-to-last caption is the game title, the two-byte blank, then "Boss".
    EXPECT_EQ(captions[captions.size() - 2], title + "\x81\x40" "Boss");
    // An empty name still leaves the blank after the title.
    EXPECT_EQ(captions.back(), title + "\x81\x40");
}

TEST_F(AdvTest, SpeedChangesOnlyWithAHostAndOnlyToFiniteFactors) {
    StartKit();
    // The speed is preset before the host exists, so the global initialiser `early` and the first
    // GetSpeed in main both read 4.
    adv::ScriptSpeed = 4.0f;
    auto host = LoadHost(R"(
        float early = GetSpeed();
        void main() {
            note("" + early + " " + GetSpeed());
            SetSpeed(2.5f);
            note("" + GetSpeed());
            float huge = 1e30f;
            float infinite = huge * huge;
            SetSpeed(infinite);
            SetSpeed(infinite - infinite);
            note("" + GetSpeed());
        }
        void exit() { SetSpeed(9.0f); })");
    Frame(*host);
    host.reset();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"4 4", "2.5", "2.5"}));
    // SetSpeed(9) in exit is ignored because exit runs after the host is gone.
    EXPECT_EQ(adv::ScriptSpeed, 2.5f);  // exit runs with no host
    // Puts the global back to the value this test set before the host, so later tests do not see
    // 2.5.
    adv::ScriptSpeed = 4.0f;
}

// The sound functions act only inside a frame: global initialisers and `exit` run without a
// host and load, play and stop nothing.
TEST_F(AdvTest, SoundCallsWithoutAHostDoNothing) {
    StartKit();
    WriteSound("tune.ogg");
    // Early runs as a global initialiser while the script loads, before any frame, so its sound
    // calls have no host.
    auto host = LoadHost(R"(
        int early = Early();
        int Early() { LoadBGM("tune.ogg"); LoadSE("tune.ogg", 0); PlayBGM(); PlaySE(0); return 1; }
        void main() { }
        void exit() { LoadBGM("tune.ogg"); LoadSE("tune.ogg", 1); PlayBGM(); })");
    // A handle of -1 means the slot holds nothing, so the initialiser loaded no music and no
    // effect.
    EXPECT_EQ(host->Sounds().music, -1);
    EXPECT_EQ(host->Sounds().effects[0], -1);
    adv::CScriptLoader* raw = host.get();
    EXPECT_EQ(FramesUntilOver(*raw), 1);  // main ends: shutdown runs exit
    // The loads in exit also left the music and slot 1 empty.
    EXPECT_EQ(raw->Sounds().music, -1);
    EXPECT_EQ(raw->Sounds().effects[1], -1);
}

TEST_F(AdvTest, ScriptsLoadPlayAndStopMusicAndEffectsOnTheirSlots) {
    StartKit();
    WriteSound("tune.ogg", 2.0);
    WriteSound("ping.ogg", 0.2);
    // Slots 0 and 9 take effects, while 10 and -1 are out of range and ignored. PlaySE(10) is
    // ignored too, and PlaySE(3) targets an empty slot.
    auto host = LoadHost(R"(
        void main() {
            LoadBGM("tune.ogg"); PlayBGM();
            LoadSE("ping.ogg", 0); LoadSE("ping.ogg", 9); LoadSE("ping.ogg", 10); LoadSE("ping.ogg", -1);
            PlaySE(9); PlaySE(10); PlaySE(3);
            suspend();
            StopBGM(); StopSE(9);
            suspend();
        })");
    Frame(*host);
    const adv::SceneSounds& sounds = host->Sounds();
    // After the first frame the music plays, slot 0 is loaded but was never played, and slot 9
    // plays.
    ASSERT_NE(sounds.music, -1);
    EXPECT_TRUE(KitSound::IsPlaying(sounds.music, 0));
    EXPECT_NE(sounds.effects[0], -1);
    EXPECT_FALSE(KitSound::IsPlaying(sounds.effects[0], 0));
    EXPECT_TRUE(KitSound::IsPlaying(sounds.effects[9], 0));
    // Slots 1 to 8 stay empty, so neither the out-of-range loads nor PlaySE(3) touched them.
    for (int slot = 1; slot < 9; ++slot) EXPECT_EQ(sounds.effects[slot], -1) << slot;
    // The second frame stops the music and the effect in slot 9.
    Frame(*host);
    EXPECT_FALSE(KitSound::IsPlaying(sounds.music, 0));
    EXPECT_FALSE(KitSound::IsPlaying(sounds.effects[9], 0));
}

// The scene's music plays on from where it is when asked again, and new music stops the old.
TEST_F(AdvTest, MusicRunsOnWhenPlayedAgainAndStopsWhenReplaced) {
    StartKit();
    WriteSound("tune.ogg", 2.0);
    WriteSound("other.ogg", 2.0);
    // The sound functions are called directly on a SceneSounds of this test, with no host.
    adv::SceneSounds sounds;
    adv::LoadMusic(sounds, "tune.ogg");
    adv::PlayMusic(sounds);
    // Thirty frames pass so the tune is well into playback before it is asked to play again.
    for (int frame = 0; frame < 30; ++frame) Kit::SyncFrame(0);
    const int first = sounds.music;
    // Playing the same loaded music again keeps the same handle playing rather than stopping it.
    adv::PlayMusic(sounds);
    EXPECT_TRUE(KitSound::IsPlaying(first, 0));

    // Loading other music stops and releases the first handle. The new music is loaded but waits
    // for PlayMusic.
    adv::LoadMusic(sounds, "other.ogg");
    EXPECT_NE(sounds.music, -1);
    EXPECT_FALSE(KitSound::IsPlaying(first, 0));  // released, and stopped before that
    EXPECT_FALSE(KitSound::IsPlaying(sounds.music, 0));  // waits for PlayMusic

    // A file that cannot be found leaves the music slot at -1.
    adv::LoadMusic(sounds, "missing.ogg");
    EXPECT_EQ(sounds.music, -1);
    // A name that climbs out of the sound folder is refused, and the effect slot stays empty.
    adv::LoadEffect(sounds, "../tune.ogg", 2);
    EXPECT_EQ(sounds.effects[2], -1);
}

TEST_F(AdvTest, TheHostStopsAndReleasesEveryScenesSoundWhenItGoes) {
    StartKit();
    WriteSound("tune.ogg", 2.0);
    auto host = LoadHost(R"(
        void main() {
            LoadBGM("tune.ogg"); PlayBGM();
            for (int slot = 0; slot < 10; ++slot) { LoadSE("tune.ogg", slot); PlaySE(slot); }
            suspend();
        })");
    Frame(*host);
    std::vector<int> handles{host->Sounds().music};
    for (int handle : host->Sounds().effects) handles.push_back(handle);
    // Every handle is confirmed to be playing first, so the later checks can only fail through the
    // host's teardown.
    for (int handle : handles) ASSERT_TRUE(KitSound::IsPlaying(handle, 0));
    host.reset();
    // Released handles are ignored, so none plays any more.
    for (int handle : handles) EXPECT_FALSE(KitSound::IsPlaying(handle, 0));
}

}  // namespace
