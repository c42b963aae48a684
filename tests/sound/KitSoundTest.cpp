// KitSound over the data lookup: loose files and pack entries, failures as -1, and sounds
// moving on the kit's frame clock when no device plays them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "SoundFixtures.h"
#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/sound/FileStreamSource.h"
#include "kit/sound/KitSound.h"
#include "kit/sound/SoundSystem.h"
#include "formats/PackSlots.h"
#include "tests/support/ScratchFolder.h"
#include "tools/pack/PackWriter.h"

namespace {

namespace fs = std::filesystem;

// Missing parent folders are created, and any existing file is truncated, so each test writes its
// files fresh.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each test case runs as its own process in a fresh folder holding a small data set:
// "data/sound" with loose files, and "sound.bin" with entries that lie back to back.
class KitSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Enter("sornel-sound");
        // The pack slots are set up before RegisterPack below uses them.
        InitPackSlots();

        // half_ lasts half a second, which the frame counts of the timing tests rely on. other_ is
        // a different sound, so mixing up the two entries would show.
        half_ = audio::EncodeOgg(soundtest::Distinct(0.5));
        other_ = audio::EncodeOgg(audio::LoopTone(audio::Wave::Triangle, 300.0, 0.3, 0.5));
        WriteBytes("data/sound/half.ogg", half_);
        // These are the failure inputs: bytes that are not Ogg, an empty file, and the first 200
        // bytes of a valid stream.
        WriteBytes("data/sound/bad.ogg", std::vector<uint8_t>(5000, 0x4F));
        WriteBytes("data/sound/empty.ogg", {});
        std::vector<uint8_t> cut(half_.begin(), half_.begin() + 200);
        WriteBytes("data/sound/cut.ogg", cut);
        // The archive holds the two Ogg entries back to back, plus a text entry that is not sound.
        PackWriter pack;
        std::string error;
        ASSERT_TRUE(pack.Add("packed.ogg", half_, &error)) << error;
        ASSERT_TRUE(pack.Add("next.ogg", other_, &error)) << error;
        ASSERT_TRUE(pack.Add("notes.txt", std::vector<uint8_t>{'h', 'i'}, &error)) << error;
        WriteBytes("sound.bin", *pack.Build());
        // Names now resolve either to loose files under data/sound or to entries of sound.bin.
        ASSERT_TRUE(RegisterPack(0, "data/sound", "sound.bin"));
    }
    // Sounds are shut down first, then the pack slots are released and the folder is left, in
    // reverse of SetUp.
    void TearDown() override {
        kit::sound::Shutdown();
        ReleasePackSlots();
        folder_.Leave();
    }

    // Moves the sound clock in count steps of 1/rate seconds. With no device, this clock is what
    // ends a one-shot.
    static void Frames(int count, int rate = 60) {
        for (int i = 0; i < count; ++i) kit::sound::AdvanceClock(1.0 / rate);
    }

    testsupport::ScratchFolder folder_;
    std::vector<uint8_t> half_, other_;
};

TEST_F(KitSoundTest, PackEntryDecodesLikeTheLooseFile) {
    // Both entries of the archive are Ogg streams, one right after the other: the first must
    // decode to its own samples only, however the decoder searches for the stream's end.
    const std::vector<int16_t> expected = soundtest::DecodeAll(half_);
    ASSERT_FALSE(expected.empty());
    for (const char* name : {"half.ogg", "packed.ogg"}) {
        FileStream* stream = OpenStream(name);
        ASSERT_NE(stream, nullptr) << name;
        // Only the archive entry is read from inside the pack.
        EXPECT_EQ(stream->inPack, std::string(name) == "packed.ogg" ? 1u : 0u);
        auto decoder = kit::sound::OggDecoder::Open(std::make_unique<kit::sound::FileStreamSource>(stream));
        ASSERT_TRUE(decoder) << name;
        EXPECT_EQ(soundtest::DecodeAll(*decoder), expected) << name;
        // Samples are interleaved stereo, so frame 1000 starts at sample 2000. The seek must land
        // there in the pack entry too.
        ASSERT_TRUE(decoder->SeekFrame(1000));
        int16_t frame[2];
        ASSERT_EQ(decoder->Read(frame, 1), 1);
        EXPECT_EQ(frame[0], expected[2000]) << name;
    }
    // The second entry starts right after the first and must decode to its own samples from its
    // own start.
    FileStream* next = OpenStream("next.ogg");
    ASSERT_NE(next, nullptr);
    auto decoder = kit::sound::OggDecoder::Open(std::make_unique<kit::sound::FileStreamSource>(next));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(soundtest::DecodeAll(*decoder), soundtest::DecodeAll(other_));
}

TEST_F(KitSoundTest, FailuresGiveMinusOneAndMinusOneDoesNothing) {
    // Each case fails at a different point: no such file, bytes that are not Ogg, no bytes, a
    // truncated stream, and a pack entry that is not sound.
    for (const char* name : {"missing.ogg", "bad.ogg", "empty.ogg", "cut.ogg", "notes.txt"})
        EXPECT_EQ(KitSound::CreateFromFile(name, 0, 1, 0, 1), -1) << name;
    EXPECT_EQ(KitSound::CreateFromFile(nullptr, 0, 1, 0, 1), -1);

    const int good = KitSound::CreateFromFile("packed.ogg", 0, 1, 0, 1);
    ASSERT_GE(good, 0);
    KitSound::Play(good, 0);
    // -1 and a handle never given out both do nothing, and they must not disturb the good sound,
    // which is checked below.
    for (int handle : {-1, good + 1000}) {
        KitSound::Play(handle, 0);
        KitSound::PlayLoop(handle, -1, 0, 0);
        KitSound::TogglePause(handle, 0);
        EXPECT_FALSE(KitSound::IsPlaying(handle, 0));
        KitSound::Stop(handle, 0);
        KitSound::Release(handle);
    }
    EXPECT_TRUE(KitSound::IsPlaying(good, 0));
    KitSound::Release(good);
    EXPECT_FALSE(KitSound::IsPlaying(good, 0));
    KitSound::Play(good, 0);  // a released handle is as good as -1
    EXPECT_FALSE(KitSound::IsPlaying(good, 0));
}

TEST_F(KitSoundTest, OneShotEndsOnTheFrameClock) {
    // Half a second of sound: 30 frames at 60 per second, 40 at 80; pausing holds it.
    struct Case {
        int rate;
        int frames;
    };
    // The frame counts are 0.5 s × rate: 30 at 60, 40 at 80 and 60 at 120.
    for (const Case c : {Case{60, 30}, Case{80, 40}, Case{120, 60}}) {
        const int h = KitSound::CreateFromFile("half.ogg", 0, 1, 0, 1);
        ASSERT_GE(h, 0);
        KitSound::Play(h, 0);
        Frames(c.frames / 2, c.rate);
        KitSound::TogglePause(h, 0);
        // While paused, the sound reports not playing, and 500 frames do not move it on.
        Frames(500, c.rate);
        EXPECT_FALSE(KitSound::IsPlaying(h, 0));
        KitSound::TogglePause(h, 0);
        // At rate 60: 15 frames before the pause and 14 after make 29, so the sound is still
        // playing, and the 30th frame ends it.
        Frames(c.frames - c.frames / 2 - 1, c.rate);
        EXPECT_TRUE(KitSound::IsPlaying(h, 0)) << c.rate;
        Frames(1, c.rate);
        EXPECT_FALSE(KitSound::IsPlaying(h, 0)) << c.rate;
        // Rewound: it plays its full length again.
        KitSound::Play(h, 0);
        Frames(c.frames - 1, c.rate);
        EXPECT_TRUE(KitSound::IsPlaying(h, 0)) << c.rate;
        Frames(1, c.rate);
        EXPECT_FALSE(KitSound::IsPlaying(h, 0)) << c.rate;
        KitSound::Release(h);
    }
}

TEST_F(KitSoundTest, LoopsCopiesAndStop) {
    // The checks on copy 3 show that this sound has copies 0 to 2. Copy 2 loops, and copy 0 plays
    // once.
    const int h = KitSound::CreateFromFile("packed.ogg", 1, 1, 0, 3);
    ASSERT_GE(h, 0);
    KitSound::PlayLoop(h, -1, 0, 2);
    KitSound::Play(h, 0);
    // 45 frames at 60 per second is 0.75 s, past the half-second length, so only the looping copy
    // remains.
    Frames(45);
    EXPECT_FALSE(KitSound::IsPlaying(h, 0)) << "the one-shot copy has ended";
    EXPECT_FALSE(KitSound::IsPlaying(h, 1)) << "copy 1 was never played";
    EXPECT_TRUE(KitSound::IsPlaying(h, 2)) << "the looping copy goes on";
    KitSound::Play(h, 3);  // no such copy
    EXPECT_FALSE(KitSound::IsPlaying(h, 3));
    KitSound::Stop(h, 2);
    EXPECT_FALSE(KitSound::IsPlaying(h, 2));
    KitSound::Release(h);
}

TEST_F(KitSoundTest, ShutdownFreesEverythingAndNeverReusesHandles) {
    const int before = KitSound::CreateFromFile("half.ogg", 0, 1, 0, 1);
    ASSERT_GE(before, 0);
    KitSound::PlayLoop(before, -1, 0, 0);
    // Shutdown stops even a looping sound. The handle given afterwards must differ, so the stale
    // handle cannot reach the new sound.
    kit::sound::Shutdown();
    EXPECT_FALSE(KitSound::IsPlaying(before, 0));
    const int after = KitSound::CreateFromFile("half.ogg", 0, 1, 0, 1);
    ASSERT_GE(after, 0);
    EXPECT_NE(after, before);
    KitSound::Play(before, 0);
    EXPECT_FALSE(KitSound::IsPlaying(after, 0));
}

}  // namespace

namespace {

TEST_F(KitSoundTest, KitFramesMoveTheSoundsAndKitEndFreesThem) {
    for (int run = 0; run < 2; ++run) {  // a second kit run in one process works alike
        // Each run resets the core and installs the headless backend, so the second run starts
        // from the same state as the first.
        kit::ResetCore();
        kit::headless::Install({});
        ASSERT_TRUE(Kit::Start());
        Kit::SetFrameRate(60);
        const int h = KitSound::CreateFromFile("half.ogg", 0, 1, 0, 1);
        ASSERT_GE(h, 0);
        KitSound::Play(h, 0);
        // Each SyncFrame at 60 moves the sound clock by one frame. After 29 frames the half-second
        // sound is still playing, and the 30th frame ends it.
        for (int frame = 0; frame < 29; ++frame) ASSERT_TRUE(Kit::SyncFrame(0));
        EXPECT_TRUE(KitSound::IsPlaying(h, 0)) << run;
        ASSERT_TRUE(Kit::SyncFrame(0));
        EXPECT_FALSE(KitSound::IsPlaying(h, 0)) << run;
        KitSound::PlayLoop(h, -1, 0, 0);
        // Kit::End stops even the looping sound just started.
        Kit::End();
        EXPECT_FALSE(KitSound::IsPlaying(h, 0)) << run;
    }
}

// A windowed kit whose audio device does not open plays on silently and says so once, when
// its first sound is made; the headless kit has no device to miss and says nothing.
TEST_F(KitSoundTest, AWindowedKitWithoutAnAudioDeviceSaysSoOnce) {
    // The variable is saved and restored at the end, so later tests in the process see the driver
    // they had before.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> saved = driver ? std::optional<std::string>(driver) : std::nullopt;
    // A driver name that does not exist makes the windowed kit's audio device fail to open.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        kit::ResetCore();
        if (windowed)
            kit::UseBackend(kit::MakeSdlBackend());
        else
            kit::headless::Install({});
        // Two sounds are made while stderr is captured, so the check can see that the message
        // appears once and not once per sound.
        testing::internal::CaptureStderr();
        EXPECT_GE(KitSound::CreateFromFile("half.ogg", 0, 1, 0, 1), 0);
        EXPECT_GE(KitSound::CreateFromFile("packed.ogg", 0, 1, 0, 1), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        Kit::End();
        const std::string line = "sound: no audio device";
        const std::size_t first = said.find(line);
        EXPECT_EQ(first != std::string::npos, windowed) << said;
        if (first != std::string::npos) {
            EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;
            EXPECT_NE(said.find("no-such-driver"), std::string::npos) << "SDL's reason: " << said;
        }
    }
    // The core is reset before the variable is restored, so no kit state from this test remains.
    kit::ResetCore();
    if (saved)
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
