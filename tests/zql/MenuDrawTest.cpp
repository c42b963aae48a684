// The debug menu's panels as the host is asked to draw them: placement, rows, cursor bars,
// values, entered lists beside their rows, and scrolling of long lists.

#include "MenuTestSupport.h"

namespace zql::debug::testing {
namespace {

// Short names for the two text colours, so the expected colour of each row reads at a glance.
constexpr std::uint32_t kGrey = kMenuTextNormal;
constexpr std::uint32_t kYellow = kMenuTextCursor;

// An ASSERT inside a void helper returns only from the helper, so the test carries on after a
// missing text; only the first drawn text with this exact content is checked.
void ExpectText(const RecordingHost& host, const std::string& text, std::int32_t x, std::int32_t y,
                std::uint32_t colour) {
    const RecordingHost::Text* t = host.Find(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_EQ(t->x, x) << text;
    EXPECT_EQ(t->y, y) << text;
    EXPECT_EQ(t->colour, colour) << text;
}

// Volume is an int item from 0 to 100 with steps 1 and 5; its value 50 is drawn as "50".
TEST_F(MenuTest, APanelShowsItsRowsNamesAndValuesWithTheCursorBar) {
    std::int32_t volume = 50;
    bool free = false;
    root().AddCallbackItem("Game", [] {});
    root().AddIntPointerItem("Volume", &volume, 0, 100, 1, 5);
    root().AddElement(std::make_unique<CMenuItemBool>("Free", &free, "on", "off"));
    Frame();

    // Names 48 wide at most, values 64 (the int's "12345678"), 10 between: rows 122 wide;
    // three rows of 16 + 1.
    ASSERT_EQ(host.fills.size(), 2u);
    // The panel starts at the frame's (40, 40); rows start 4 right and 3 below that, so the panel
    // is 122 + 8 = 130 wide.
    EXPECT_EQ(host.fills[0].x, 40);
    EXPECT_EQ(host.fills[0].y, 40);
    EXPECT_EQ(host.fills[0].w, 130);
    EXPECT_EQ(host.fills[0].h, 58);
    EXPECT_EQ(host.fills[0].colour, kMenuPanelColour);
    // The cursor bar covers one whole row, 122 x 16, at the first row's corner.
    EXPECT_EQ(host.fills[1].x, 44);
    EXPECT_EQ(host.fills[1].y, 43);
    EXPECT_EQ(host.fills[1].w, 122);
    EXPECT_EQ(host.fills[1].h, 16);
    EXPECT_EQ(host.fills[1].colour, kMenuCursorColour);

    ExpectText(host, "Game", 44, 43, kYellow);
    ExpectText(host, "Volume", 44, 60, kGrey);
    // Two characters of 8 pixels each: 44 + 122 - 16 = 150.
    ExpectText(host, "50", 44 + 122 - 16, 60, kGrey);  // right-aligned in the row
    ExpectText(host, "Free", 44, 77, kGrey);
    // The bool's value goes at the value column: 44 + 48 (the widest name, "Volume") + 10 = 102.
    ExpectText(host, "off", 44 + 48 + 10, 77, kGrey);  // at the value column

    // After moving down, the bar and both texts of the second row take the cursor colour, one row
    // of 17 lower.
    Press({MenuDown});
    ExpectText(host, "Volume", 44, 60, kYellow);
    ExpectText(host, "50", 150, 60, kYellow);
    EXPECT_EQ(host.fills[1].y, 60);
}

TEST_F(MenuTest, AnEnteredListDrawsItsPanelBesideItsRowBeforeTheParent) {
    // The '|' in a name files the item under a list named Part, so the root shows just Part and
    // Game.
    root().AddCallbackItem("Part|A", [] {});
    root().AddCallbackItem("Part|Bee", [] {});
    root().AddCallbackItem("Game", [] {});
    Press({MenuDecide});

    // The root's rows are 42 wide (panel 50): the list opens at the row's x + 50.
    EXPECT_EQ(host.order, (std::vector<std::string>{"fill", "fill", "A", "Bee", "fill", "fill", "Part", "Game"}));
    ASSERT_EQ(host.fills.size(), 4u);
    // Row x 44 plus the root panel width 50 gives 94; the list is level with the Part row at y 43,
    // and two rows make it 2 * 17 + 7 = 41 high.
    EXPECT_EQ(host.fills[0].x, 94);
    EXPECT_EQ(host.fills[0].y, 43);
    EXPECT_EQ(host.fills[0].w, 42);
    EXPECT_EQ(host.fills[0].h, 41);
    EXPECT_EQ(host.fills[3].colour, kMenuCursorEnteredColour);
    // The list's texts use the same 4 right and 3 down inset from its own panel: 94 + 4 = 98, 43 +
    // 3 = 46.
    ExpectText(host, "A", 98, 46, kYellow);
    ExpectText(host, "Bee", 98, 63, kGrey);
    ExpectText(host, "Part", 44, 43, kMenuTextEntered);
}

TEST_F(MenuTest, PanelsStayInsideTheMenuArea) {
    root().AddCallbackItem("Part", [] {});
    root().AddCallbackItem("Game", [] {});
    struct Case {
        std::int32_t x, y, placedX, placedY;
    };
    // The panel is 50 x 41.
    const Case cases[] = {{40, 40, 40, 40}, {560, 400, 530, 379}, {0, 0, 30, 30}, {-100, 379, 30, 379}};
    for (const Case& c : cases) {
        host.Clear();
        MenuContext context;
        context.x = c.x;
        context.y = c.y;
        root().Update(context);
        ASSERT_FALSE(host.fills.empty());
        EXPECT_EQ(host.fills[0].x, c.placedX) << c.x;
        EXPECT_EQ(host.fills[0].y, c.placedY) << c.y;
        // Update writes the clamped position back into the context it was given.
        EXPECT_EQ(context.x, c.placedX);
        EXPECT_EQ(context.y, c.placedY);
    }
}

TEST_F(MenuTest, ALongListScrollsWithThreeRowsAroundTheCursor) {
    for (int i = 0; i < 40; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "r%02d", i);
        root().AddCallbackItem(name, [] {});
    }
    // With cursor 20 the first shown row is 20 - 3 = 17, keeping three rows visible above the
    // cursor.
    root().cursor = 20;
    Frame();
    ASSERT_FALSE(host.fills.empty());
    EXPECT_EQ(host.fills[0].y, 30);
    EXPECT_EQ(host.fills[0].h, 397);
    EXPECT_EQ(root().firstVisible, 17);
    // The up marker takes row 17's place, so rows start at r18 one row lower, at 33 + 17 = 50.
    ExpectText(host, "-^-^-^-", 44, 33, kGrey);  // in place of row 17
    EXPECT_EQ(host.Find("r17"), nullptr);
    ExpectText(host, "r18", 44, 50, kGrey);
    ExpectText(host, "r20", 44, 84, kYellow);
    // The last shown row is r39 at 33 + 22 * 17 = 407; since no row follows it, it is drawn as
    // itself rather than as a down marker.
    ExpectText(host, "r39", 44, 407, kGrey);  // the last row is drawn, not marked

    root().cursor = 10;
    Frame();
    // With cursor 10 the first row is 7, and the down marker takes row 29's place at 407 because
    // more rows follow.
    EXPECT_EQ(root().firstVisible, 7);
    ExpectText(host, "-^-^-^-", 44, 33, kGrey);
    ExpectText(host, "r28", 44, 390, kGrey);
    ExpectText(host, "-V-V-V-", 44, 407, kGrey);  // in place of row 29, and no row after it
    EXPECT_EQ(host.Find("r29"), nullptr);
    EXPECT_EQ(host.Find("r30"), nullptr);

    root().cursor = 1;
    Frame();
    // With cursor 1, 1 - 3 is clamped to 0, so the list starts at its top and no up marker is
    // drawn.
    EXPECT_EQ(root().firstVisible, 0);
    EXPECT_EQ(host.Find("-^-^-^-"), nullptr);
    ExpectText(host, "r00", 44, 33, kGrey);
}

TEST_F(MenuTest, TextModesPlaceTheTextInTheRowOrItsColumns) {
    struct Case {
        int mode;
        std::int32_t x;
    };
    // Row 200 wide at x 100, name column 80, text 32 wide.
    const Case cases[] = {{0, 100}, {3, 100}, {1, 184}, {2, 268}, {8, 268},
                          {4, 124}, {5, 148}, {6, 190}, {7, 229}};
    MenuContext context;
    context.x = 100;
    context.y = 7;
    context.rowWidth = 200;
    context.nameWidth = 80;
    for (const Case& c : cases) {
        host.Clear();
        DrawMenuText(c.mode, context, "abcd");
        ASSERT_EQ(host.texts.size(), 1u);
        EXPECT_EQ(host.texts[0].x, c.x) << "mode " << c.mode;
        EXPECT_EQ(host.texts[0].y, 7);
    }
    host.Clear();
    context.selected = 1;
    // The formatted form takes printf-style arguments; a selected row's text is drawn in the
    // cursor colour.
    DrawMenuTextF(0, context, "%d-%d", 3, 5);
    context.entered = 1;
    // Once the row is also entered, the entered colour replaces the cursor colour.
    DrawMenuTextLeft(context, "x");
    EXPECT_EQ(host.texts[0].text, "3-5");
    EXPECT_EQ(host.texts[0].colour, kYellow);
    EXPECT_EQ(host.texts[1].colour, kMenuTextEntered);
}

}  // namespace
}  // namespace zql::debug::testing
