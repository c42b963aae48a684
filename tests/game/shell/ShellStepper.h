#pragma once
// Runs one of the game's shell scenes (the title, the stage select, the records screen) on the
// headless kit, one frame at a time, with the frame task around it as the scene loop has it,
// in a fresh program folder of small sheets and sounds. For example:
//
//   ShellStepper title = ShellStepper::Title();
//   title.Click(100, 150).Step();                 // skips the opening
//   EXPECT_EQ(title.Draws("Title").size(), 11u);  // the last frame's quads on the title sheet
//
// Input given before a Step arrives in that Step's mouse block and key buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/render/DrawLog.h"
#include "tests/support/FrameInput.h"
#include "tests/support/ScratchFolder.h"
#include "zql/schedule/Function.h"

namespace kit {
// Failures show logged texts whole.
inline void PrintTo(const LoggedText& t, std::ostream* out) {
    *out << "{" << t.font << ", " << t.x << ", " << t.y << ", " << std::hex << t.colour << std::dec << ", \""
         << t.text << "\"}";
}
}  // namespace kit

namespace shelltest {

class ShellStepper {
public:
    static ShellStepper Title();
    static ShellStepper StageSelect();
    static ShellStepper Records();

    ShellStepper(ShellStepper&&) noexcept;
    ~ShellStepper();

    ShellStepper& MoveTo(int x, int y);
    // Moves there, presses the left button now and releases it after the next frame. A click
    // is fresh only when the button was up through a whole frame before: leave two frames
    // between clicks.
    ShellStepper& Click(int x, int y);
    ShellStepper& RightClick();
    // A key press now, its release after the next frame (DirectInput code).
    ShellStepper& Key(int code);

    // Runs `frames` frames; stops early once the scene has ended.
    ShellStepper& Step(int frames = 1);
    bool Ended() const { return !alive_(); }
    std::int64_t Frames() const { return frames_; }

    // The quads rendered in the last frame, all or those of one sheet (by its LAG entry name).
    const std::vector<kit::LoggedQuad>& Draws() const { return draws_; }
    std::vector<kit::LoggedQuad> Draws(std::string_view entry) const;
    // Whether the last frame has a quad of that sheet from that source corner.
    bool Drew(std::string_view entry, float srcX, float srcY) const;
    // The texts rendered in the last frame, in render order.
    const std::vector<kit::LoggedText>& Texts() const { return texts_; }

    // The captions set since the scene was made (Shift-JIS).
    std::vector<std::string> Captions() const;

private:
    ShellStepper(std::unique_ptr<zql::schedule::CFunction> task, std::function<bool()> alive);

    std::function<bool()> alive_;
    std::int64_t frames_ = 0;
    std::vector<kit::LoggedQuad> draws_;
    std::vector<kit::LoggedText> texts_;
    testsupport::FrameInput input_;
    std::size_t captionsAtStart_ = 0;
    bool owner_ = true;
};

// A story starter that records the scripts asked for; a scene it started runs until the test
// ends it.
struct FakeStories {
    FakeStories();
    ~FakeStories();
    std::vector<std::string> started;
    bool running = false;
    bool refuse = false;
};

// A shell test runs in a fresh folder of its own (the program folder stand-in) holding small
// sheets and sounds; maps and save files are written there too. The mode globals start as
// the game starts them.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    testsupport::ScratchFolder folder_;
};

// A map of `stars` star cells and the given text, written to `path`.
void WriteMap(const std::string& path, int stars, const std::string& text);

}  // namespace shelltest
