#pragma once
// Runs the real in-stage scene on the headless kit, one frame at a time, with the frame task
// around it as the scene loop has it, over a map file and a program folder of small sheets
// and sounds made for the test. For example:
//
//   StageAssets::Write();                               // sheets and sounds, in the current folder
//   MapBuilder().Legend('N', 11).Draw(Layer::Object, {"....N"}).Write("data/mainmap/t.bin");
//   SceneStepper stage("data/mainmap/t.bin");           // the scene has started: its intro runs
//   stage.Click(300, 200).Step(40);                     // click, then 40 frames
//   EXPECT_EQ(stage.Scene().ViewMode, 0);
//   EXPECT_EQ(stage.Draws("window2").size(), 6u);       // the last frame's quads on the panel
//
// Input given before a Step arrives in that Step's mouse block and key buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/render/DrawLog.h"
#include "source/stage/Player.h"
#include "source/task/TaskMain.h"
#include "tests/support/FrameInput.h"
#include "tests/support/ScratchFolder.h"

namespace scenetest {

// The program folder's data: a LAG sheet for every sheet the scene loads and an Ogg file for
// the music and every effect, written under data/texture and data/sound of the current folder.
struct StageAssets {
    // Each sheet a small patterned picture (`size` pixels square), each sound a short tone.
    static void Write(int size = 16);
    // Sheets as large as the scene's source rectangles reach, patterned so that every
    // quad shows where it took its pixels from: for golden frames of the scene's own drawing,
    // unless asked otherwise the stage bodies' sheets are clear.
    static void WriteFullSize(bool bodiesClear = true);
};

class SceneStepper {
public:
    // Starts the headless kit and the scene on the map at `mapPath` (StagePath; modes as
    // given beforehand). One stepper lives at a time, since each owns the kit and the
    // scheduler: a second one while another lives throws.
    explicit SceneStepper(const std::string& mapPath);
    // Ends the scene if it still runs, then the kit.
    ~SceneStepper();

    SceneStepper(const SceneStepper&) = delete;
    SceneStepper& operator=(const SceneStepper&) = delete;

    // Input for the next frame.
    SceneStepper& MoveTo(int x, int y);
    SceneStepper& PressLeft();
    SceneStepper& ReleaseLeft();
    SceneStepper& PressRight();
    SceneStepper& ReleaseRight();
    // Moves there, presses the left button now and releases it after the next frame. A click
    // is fresh only when the button was up through a whole frame before: leave two frames
    // between clicks.
    SceneStepper& Click(int x, int y);
    SceneStepper& RightClick();
    // A key press now, its release after the next frame (DirectInput code).
    SceneStepper& Key(int code);

    // Clicks through the intro (at the cursor's place) and steps until play runs.
    SceneStepper& SkipIntro();
    // Runs `frames` frames; stops early once the scene has ended.
    SceneStepper& Step(int frames = 1);
    // Steps until `done` holds, at most `limit` frames; the number of frames run, or -1.
    template <class Done>
    int StepUntil(Done done, int limit = 2000) {
        for (int i = 1; i <= limit && !Ended(); ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    // The scene while it lives (the test fails on a scene that has ended).
    CTaskMain& Scene();
    CPlayer& Player();
    bool Ended() const;
    std::int64_t Frames() const { return frames_; }

    // The quads rendered in the last frame, all or those of one sheet (by its LAG entry name).
    const std::vector<kit::LoggedQuad>& Draws() const { return draws_; }
    std::vector<kit::LoggedQuad> Draws(std::string_view entry) const;

    // Sound slots (0 the music, 1 to 34 the effects) that started to play in a frame, in order.
    struct SoundStart {
        std::int64_t frame;
        int slot;
    };
    const std::vector<SoundStart>& SoundLog() const { return sounds_; }
    bool Playing(int slot) const;
    // Cursor warps, in client pixels, since the scene started.
    std::vector<std::pair<int, int>> Warps() const;

private:
    static bool live_;

    std::int64_t frames_ = 0;
    std::vector<kit::LoggedQuad> draws_;
    std::vector<SoundStart> sounds_;
    std::vector<bool> playing_;
    testsupport::FrameInput input_;
    std::size_t warpsAtStart_ = 0;
};

// A scene test runs in a fresh folder of its own (the program folder stand-in) holding the
// small sheets and sounds; maps are written there too.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    testsupport::ScratchFolder folder_;
};

// A scene test of a story stage: the in-stage scene comes next, in story mode, and no story
// scene is started for it.
class StoryStageTest : public SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The entry name in a logged quad's sheet ("data/texture/nelet.lag[nelet]" gives "nelet").
std::string SheetEntry(const kit::LoggedQuad& quad);

}  // namespace scenetest
