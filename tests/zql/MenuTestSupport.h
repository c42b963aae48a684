#pragma once
// A recording host for the debug menu (every text 8 pixels a byte, lines 16 high) and a
// fixture that drives the root menu frame by frame with chosen buttons.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "zql/debug/Menu.h"
#include "zql/debug/MenuHost.h"
#include "zql/debug/MenuInput.h"

namespace zql::debug::testing {

class RecordingHost final : public DebugMenuHost {
public:
    struct Fill {
        std::int32_t x, y, w, h;
        std::uint32_t colour;
    };
    struct Text {
        std::int32_t x, y;
        std::uint32_t colour;
        std::string text;
    };

    float AxisValue() override { return axis; }
    float DeadZone() override { return deadZone; }
    std::int32_t TextWidth(const char* text) override { return 8 * static_cast<std::int32_t>(std::string(text).size()); }
    std::int32_t LineHeight() override { return lineHeight; }
    void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour) override {
        fills.push_back({x, y, w, h, colour});
        order.push_back("fill");
    }
    void DrawText(std::int32_t x, std::int32_t y, std::uint32_t colour, const char* text) override {
        texts.push_back({x, y, colour, text});
        order.push_back(text);
    }
    void Print(const char* text) override { printed.emplace_back(text); }

    void Clear() {
        fills.clear();
        texts.clear();
        order.clear();
    }
    // The drawn text with exactly this content, or null.
    const Text* Find(const std::string& text) const {
        for (const Text& t : texts) {
            if (t.text == text) return &t;
        }
        return nullptr;
    }

    float axis = 0.0f;
    float deadZone = 0.0f;
    std::int32_t lineHeight = 16;
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<std::string> order;  // "fill" or the text, in drawing order
    std::vector<std::string> printed;
};

// Each test starts with an empty root, panels shown, no buttons, and (unless it says
// otherwise) the recording host installed.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMenuHost(&host);
        root().DeleteAll();
        root().cursor = 0;
        root().firstVisible = 0;
        root().entered = 0;
        SetMenuOpen(true);
        MenuButtonNow = {};
        MenuButtonPrev = {};
        MenuHoldTime = {};
        SetMenuDeferredDeletion(false);
    }
    void TearDown() override {
        root().DeleteAll();
        SetMenuHost(nullptr);
    }

    static CMenu& root() { return CMenuSystem::GetRoot(); }

    // One frame at 60 fps with these buttons down: the root's update from (40, 40).
    bool Frame(std::initializer_list<MenuButton> down = {}, float seconds = 1.0f / 60.0f) {
        std::array<bool, MenuButtonCount> buttons{};
        for (MenuButton b : down) buttons[static_cast<std::size_t>(b)] = true;
        FeedMenuButtons(buttons, seconds);
        host.Clear();
        MenuContext context;
        context.x = 40;
        context.y = 40;
        return root().Update(context);
    }
    // A press: one frame with the buttons down, one with them up.
    void Press(std::initializer_list<MenuButton> down) {
        Frame(down);
        Frame();
    }

    RecordingHost host;
};

}  // namespace zql::debug::testing
