// Driving the debug menu with its buttons: moving the cursor, entering and leaving lists,
// commands, and editing each kind of value item within its bounds.

#include "MenuTestSupport.h"

#include <climits>
#include <memory>

namespace zql::debug::testing {
namespace {

TEST_F(MenuTest, TheCursorWrapsAtBothEnds) {
    for (const char* name : {"A", "B", "C"}) root().AddCallbackItem(name, [] {});
    Press({MenuUp});
    EXPECT_EQ(root().cursor, 2);
    Press({MenuDown});
    EXPECT_EQ(root().cursor, 0);
    Press({MenuDown});
    EXPECT_EQ(root().cursor, 1);
}

// A row that the cursor passes over.
class Divider final : public CMenuItemSimple {
public:
    using CMenuItemSimple::CMenuItemSimple;
    bool IsSelectable() const override { return false; }
};

// The cursor passes over rows that cannot be selected in the way it moves, wrapping at the
// ends; a list without a selectable row leaves it where it stopped.
TEST_F(MenuTest, TheCursorPassesOverRowsThatCannotBeSelected) {
    root().AddCallbackItem("A", [] {});
    root().AddElement(std::make_unique<Divider>("-"));
    root().AddCallbackItem("B", [] {});
    root().AddElement(std::make_unique<Divider>("="));
    Press({MenuDown});
    EXPECT_EQ(root().cursor, 2);
    Press({MenuDown});
    EXPECT_EQ(root().cursor, 0);
    Press({MenuUp});
    EXPECT_EQ(root().cursor, 2);
    Press({MenuUp});
    EXPECT_EQ(root().cursor, 0);

    root().DeleteAll();
    root().AddElement(std::make_unique<Divider>("-"));
    root().AddElement(std::make_unique<Divider>("="));
    Press({MenuDown});
    EXPECT_EQ(root().cursor, 1);
    Press({MenuUp});
    EXPECT_EQ(root().cursor, 0);
}

TEST_F(MenuTest, FoldersAreEnteredAndLeftOneLevelAPress) {
    int titleRuns = 0, mainRuns = 0;
    root().AddCallbackItem("Part|Title|Run", [&] { ++titleRuns; });
    root().AddCallbackItem("Part|Main|Run", [&] { ++mainRuns; });
    CMenu& part = *root().FindMenu("Part");
    CMenu& main = *root().FindMenu("Part|Main");

    Press({MenuDecide});  // into Part
    Press({MenuDown});    // to Main
    Press({MenuRight});   // into Main
    EXPECT_EQ(root().entered, 1);
    EXPECT_EQ(part.entered, 1);
    EXPECT_EQ(part.cursor, 1);

    Press({MenuDecide});  // the command runs in the next frame and is left at once
    EXPECT_EQ(mainRuns, 1);
    EXPECT_EQ(titleRuns, 0);
    EXPECT_EQ(main.entered, 0);
    Frame();
    EXPECT_EQ(mainRuns, 1);

    Press({MenuCancel});  // out of Main
    EXPECT_EQ(part.entered, 0);
    EXPECT_EQ(root().entered, 1);
    Press({MenuLeft});  // out of Part
    EXPECT_EQ(root().entered, 0);
    // The root itself is left like any list: its update says so.
    EXPECT_FALSE(Frame({MenuCancel}));
    EXPECT_TRUE(Frame());
}

TEST_F(MenuTest, AnEmptyListCannotBeEntered) {
    root().AddElement(std::make_unique<CMenu>("Empty"));
    Press({MenuDecide});
    EXPECT_EQ(root().entered, 0);
}

TEST_F(MenuTest, ABoolItemTogglesOncePerEntering) {
    bool flag = false;
    root().AddElement(std::make_unique<CMenuItemBool>("Flag", &flag, "on", "off"));
    Press({MenuDecide});
    EXPECT_TRUE(flag);
    EXPECT_EQ(root().entered, 0);
    Frame();
    Frame();
    EXPECT_TRUE(flag);
    Press({MenuDecide});
    EXPECT_FALSE(flag);
}

TEST_F(MenuTest, AnIntItemStepsWithinItsBoundsWhileDecideIsHeld) {
    struct Case {
        std::int32_t start;
        std::initializer_list<MenuButton> buttons;
        std::int32_t expected;
    };
    const Case cases[] = {
        {50, {MenuRight}, 51},
        {50, {MenuLeft}, 49},
        {50, {MenuFast, MenuRight}, 55},
        {98, {MenuFast, MenuRight}, 100},
        {2, {MenuFast, MenuLeft}, 0},
        {50, {MenuToBound, MenuRight}, 100},
        {50, {MenuToBound, MenuLeft}, 0},
        {50, {MenuToBound}, 50},  // no direction: no jump
        {50, {MenuFast}, 50},
    };
    std::int32_t value = 0;
    root().AddIntPointerItem("Star", &value, 0, 100, 1, 5);
    for (const Case& c : cases) {
        value = c.start;
        Frame({MenuDecide});  // enters
        std::vector<MenuButton> down{MenuDecide};
        down.insert(down.end(), c.buttons.begin(), c.buttons.end());
        std::array<bool, MenuButtonCount> buttons{};
        for (MenuButton b : down) buttons[static_cast<std::size_t>(b)] = true;
        FeedMenuButtons(buttons, 1.0f / 60.0f);
        MenuContext context;
        root().Update(context);
        EXPECT_EQ(value, c.expected) << "from " << c.start;
        EXPECT_EQ(root().entered, 1);
        Frame();  // releasing decide leaves the item
        EXPECT_EQ(root().entered, 0);
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(MenuTest, IntStepsAreWorkedOutWithoutOverflow) {
    std::int32_t value = 0;
    root().AddIntPointerItem("Big", &value, INT32_MIN, INT32_MAX, 0x40000000, 4);
    Frame({MenuDecide});
    Frame({MenuDecide, MenuFast, MenuRight});
    EXPECT_EQ(value, INT32_MAX);
    Frame({MenuDecide});
    Frame({MenuDecide, MenuFast, MenuLeft});
    EXPECT_EQ(value, INT32_MIN);
}

TEST_F(MenuTest, AFloatItemStepsByButtonsOrTheAnalogAxis) {
    float speed = 1.0f;
    root().AddFloatItem("speed", &speed, 0.1f, 99.0f, 0.1f, 10.0f, "%7.3f");
    Frame({MenuDecide});
    Frame({MenuDecide, MenuRight});
    EXPECT_FLOAT_EQ(speed, 1.1f);
    Frame({MenuDecide});
    Frame({MenuDecide, MenuFast, MenuRight});
    EXPECT_FLOAT_EQ(speed, 2.1f);
    Frame({MenuDecide});
    Frame({MenuDecide, MenuToBound, MenuRight});
    EXPECT_EQ(speed, 99.0f);
    Frame({MenuDecide});
    Frame({MenuDecide, MenuFast, MenuToBound, MenuLeft});
    EXPECT_EQ(speed, 0.1f);

    // With no direction firing, the axis past its dead zone moves the value every frame.
    speed = 1.0f;
    host.axis = 0.6f;
    host.deadZone = 0.2f;
    Frame({MenuDecide});
    EXPECT_FLOAT_EQ(speed, 1.05f);
    Frame({MenuDecide});
    EXPECT_FLOAT_EQ(speed, 1.1f);
    host.axis = 0.1f;
    Frame({MenuDecide});
    EXPECT_FLOAT_EQ(speed, 1.1f);
    // A tiny axis step does not jump to a bound.
    host.axis = 0.20001f;
    Frame({MenuDecide, MenuToBound});
    EXPECT_NEAR(speed, 1.1f, 0.0001f);
}

TEST_F(MenuTest, AHeldDirectionRepeatsOnceItsHoldTimePassesASixthOfASecond) {
    for (int i = 0; i < 10; ++i) root().AddCallbackItem(std::string(1, char('a' + i)), [] {});
    // Twenty frames a second: the press moves at once, then every fourth frame of holding.
    std::vector<std::int32_t> cursors;
    for (int frame = 0; frame < 8; ++frame) {
        Frame({MenuDown}, 0.05f);
        cursors.push_back(root().cursor);
    }
    EXPECT_EQ(cursors, (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 2, 3}));
    Frame({}, 0.05f);
    EXPECT_EQ(MenuHoldTime[1], 0.0f);  // released: the timer starts again
}

TEST(MenuAnalogAxis, TheAxisBeyondTheDeadZoneScaledBackToOne) {
    struct Case {
        float axis, deadZone, expected;
    };
    const Case cases[] = {
        {0.1f, 0.2f, 0.0f}, {0.6f, 0.2f, 0.5f},  {-0.6f, 0.2f, -0.5f}, {1.0f, 0.0f, 1.0f},
        {1.0f, 1.0f, 0.0f},  // a dead zone of the whole travel leaves nothing, not a division by 0
        {3.0f, 0.0f, 1.0f},  // an axis past its travel still reads within -1..1
    };
    EXPECT_EQ(MenuAnalogAxis(), 0.0f);  // no host
    RecordingHost host;
    SetMenuHost(&host);
    for (const Case& c : cases) {
        host.axis = c.axis;
        host.deadZone = c.deadZone;
        EXPECT_FLOAT_EQ(MenuAnalogAxis(), c.expected) << c.axis << " " << c.deadZone;
    }
    SetMenuHost(nullptr);
}

TEST_F(MenuTest, WithoutAHostNothingIsDrawnYetNavigationAndEditingWork) {
    SetMenuHost(nullptr);
    std::int32_t value = 5;
    root().AddCallbackItem("A", [] {});
    root().AddIntPointerItem("Part|N", &value, 0, 10, 1, 1);
    Press({MenuDown});
    Press({MenuDecide});
    Frame({MenuDecide});
    Frame({MenuDecide, MenuRight});
    EXPECT_EQ(value, 6);
    EXPECT_TRUE(host.fills.empty());
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(MenuTest, HiddenPanelsStillUpdateTheEnteredElementAndComeBackWhenItIsLeft) {
    std::int32_t value = 5;
    root().AddIntPointerItem("N", &value, 0, 10, 1, 1);
    Frame({MenuDecide});
    SetMenuOpen(false);
    Frame({MenuDecide, MenuRight});
    EXPECT_EQ(value, 6);
    EXPECT_TRUE(host.fills.empty());
    EXPECT_TRUE(host.texts.empty());
    Frame();  // decide released: the item is left and the panel drawn again at once
    EXPECT_EQ(MenuPanelsShown, 1);
    ASSERT_FALSE(host.fills.empty());
    EXPECT_EQ(host.fills[0].x, 40);
    ASSERT_NE(host.Find("N"), nullptr);
    EXPECT_EQ(host.Find("N")->x, 44);
}

}  // namespace
}  // namespace zql::debug::testing
