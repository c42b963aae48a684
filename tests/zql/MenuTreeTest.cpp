// The debug menu's tree: paths that make and reuse sub-menus, deletion and its messages,
// and the measurements elements take from the host.

#include "MenuTestSupport.h"

namespace zql::debug::testing {
namespace {

// The names of a menu's elements, sub-menus marked with '/'.
std::vector<std::string> Names(const CMenu& menu) {
    // Appends '/' to sub-menu names so one list tells menus from items, in the order Elements()
    // gives.
    std::vector<std::string> names;
    for (const auto& e : menu.Elements()) names.push_back(std::string(e->GetName()) + (e->IsMenu() ? "/" : ""));
    return names;
}

using Strings = std::vector<std::string>;

// Each '|' component before the last names a menu, made if missing and reused otherwise, so the
// three "Part|..." paths share one "Part" and the two "Run" items land in different menus.
TEST_F(MenuTest, RegistrationPathsMakeMissingMenusAndReuseThem) {
    root().AddCallbackItem("Part|Title|Run", [] {});
    root().AddCallbackItem("Part|Title|Again", [] {});
    root().AddCallbackItem("Part|StageSelect|Run", [] {});
    root().AddCallbackItem("Game", [] {});

    EXPECT_EQ(Names(root()), (Strings{"Part/", "Game"}));
    CMenu* part = root().FindMenu("Part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Names(*part), (Strings{"Title/", "StageSelect/"}));
    EXPECT_EQ(Names(*root().FindMenu("Part|Title")), (Strings{"Run", "Again"}));
    EXPECT_EQ(Names(*root().FindMenu("Part|StageSelect")), (Strings{"Run"}));
}

TEST_F(MenuTest, AddMenuElementMakesEveryComponentAMenu) {
    // With AddMenuElement every component, the last included, is a menu; the element goes inside
    // "Part|Adv", and the pointer returned is the element now held by the tree.
    CMenuElement* added = root().AddMenuElement("Part|Adv", std::make_unique<CMenu>("RunList"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Names(*root().FindMenu("Part|Adv")), (Strings{"RunList/"}));
    EXPECT_EQ(root().FindMenu("Part|Adv|RunList"), added);
}

TEST_F(MenuTest, APathThroughAnItemAddsNothingAndFindingCreatesNothing) {
    root().AddCallbackItem("Game", [] {});
    // "Game" is an item, so a path through it returns nullptr instead of turning it into a menu.
    EXPECT_EQ(root().AddCallbackItem("Game|Run", [] {}), nullptr);
    EXPECT_EQ(root().AddMenuElement("Game", std::make_unique<CMenu>("X")), nullptr);
    EXPECT_EQ(root().FindMenu("Game"), nullptr);
    EXPECT_EQ(root().FindMenu("Part|Title"), nullptr);
    // The empty path names the menu FindMenu is called on.
    EXPECT_EQ(&*root().FindMenu(""), &root());
    EXPECT_EQ(Names(root()), (Strings{"Game"}));
}

TEST_F(MenuTest, TheFirstOfTwoEqualNamesWins) {
    root().AddMenuElement("A", std::make_unique<CMenuItemSimple>("x"));
    // AddElement adds without looking up the name, so a second "A" stands beside the one the path
    // made.
    root().AddElement(std::make_unique<CMenu>("A"));
    // The first "A" is a menu made by the path; a second path finds it again.
    root().AddMenuElement("A", std::make_unique<CMenuItemSimple>("y"));
    // Lookup stops at the first element named "A", so "y" joins "x" and the second "A" stays
    // empty.
    EXPECT_EQ(Names(*root().FindMenu("A")), (Strings{"x", "y"}));
    EXPECT_EQ(Names(root()), (Strings{"A/", "A/"}));
}

TEST_F(MenuTest, DeletingAMissingPathPrintsWhichStepFailedAndChangesNothing) {
    root().AddCallbackItem("Part|Adv|MakeList", [] {});
    root().AddCallbackItem("Part|Item", [] {});
    // The fixed text printed between the unresolved path and the number of the failed step.
    const std::string noSuchPath = " \x8E\x77\x92\xE8\x83\x70\x83\x58\x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1";

    root().DeleteMenuElement("Part|Adv|RunList");
    root().DeleteMenuElement("Part|Item|Deeper");
    root().DeleteMenuElement("Nothing");
    // Each message names the menu where the walk stopped ("*root*" for the root), then the rest of
    // the path, the fixed text and a code: 1 when the next component is missing, 2 when it exists
    // but is an item, as "Item" under "Part".
    EXPECT_EQ(host.printed, (Strings{"[zql::debug::CMenu::DeleteMenuElement]Adv|RunList" + noSuchPath + "1",
                                     "[zql::debug::CMenu::DeleteMenuElement]Part|Item|Deeper" + noSuchPath + "2",
                                     "[zql::debug::CMenu::DeleteMenuElement]*root*|Nothing" + noSuchPath + "1"}));
    EXPECT_EQ(Names(*root().FindMenu("Part")), (Strings{"Adv/", "Item"}));

    root().DeleteMenuElement("Part|Adv|MakeList");
    EXPECT_TRUE(Names(*root().FindMenu("Part|Adv")).empty());
    root().DeleteMenuElement("Part|Adv");
    EXPECT_EQ(Names(*root().FindMenu("Part")), (Strings{"Item"}));
}

TEST_F(MenuTest, DeferredDeletionMarksUntilCleanup) {
    root().AddCallbackItem("Part|Adv|A", [] {});
    root().AddCallbackItem("Part|Adv|B", [] {});
    root().AddCallbackItem("Top", [] {});
    SetMenuDeferredDeletion(true);
    // With deferred deletion on, a delete only marks the element; it stays listed until Cleanup.
    root().DeleteMenuElement("Part|Adv|A");
    root().DeleteMenuElement("Top");
    EXPECT_EQ(Names(*root().FindMenu("Part|Adv")), (Strings{"A", "B"}));
    // Cleanup on the root also reaches marked elements in nested menus such as "Part|Adv".
    root().Cleanup();
    EXPECT_EQ(Names(*root().FindMenu("Part|Adv")), (Strings{"B"}));
    EXPECT_EQ(Names(root()), (Strings{"Part/"}));
}

TEST_F(MenuTest, ElementsTakeTheirMeasurementsWhenBuilt) {
    float speed = 1.0f;
    std::int32_t count = 0;
    bool flag = false;
    CMenuItemFloat f("speed", &speed, 0.1f, 99.0f, 0.1f, 10.0f, "%7.3f");
    CMenuItemInt i("count", &count, 0, 100, 1, 1);
    CMenuItemBool b("flag", &flag, "on", "off!");
    // The test host gives 8 per character and a height of 16: "speed" has 5 characters, so 40.
    EXPECT_EQ(f.GetWidth(), 5 * 8);
    EXPECT_EQ(f.GetHeight(), 16);
    EXPECT_EQ(f.GetValueWidth(), 8 * 8);  // "23456789"
    EXPECT_EQ(i.GetValueWidth(), 8 * 8);  // "12345678"
    EXPECT_EQ(b.GetValueWidth(), 4 * 8);  // the wider of the two texts

    // Built without a host: nothing to measure with, and a host installed later changes
    // nothing.
    SetMenuHost(nullptr);
    CMenuItemFloat late("speed", &speed, 0.1f, 99.0f, 0.1f, 10.0f, "%7.3f");
    SetMenuHost(&host);
    EXPECT_EQ(late.GetWidth(), 0);
    EXPECT_EQ(late.GetValueWidth(), 0);
    EXPECT_EQ(late.GetHeight(), 0);
}

// The text is the last width-plus-one characters of a digit run ending in '9', at most 20: "%12f"
// has width 12, giving 13 digits "7890123456789"; no width, as in "%f" or "", counts as 0 and
// gives "9".
TEST(FloatMeasureText, TheFormatsWidthPlusOneDigitsAtMostTwenty) {
    EXPECT_EQ(FloatMeasureText("%7.3f"), "23456789");
    EXPECT_EQ(FloatMeasureText("%f"), "9");
    EXPECT_EQ(FloatMeasureText("%12f"), "7890123456789");
    // A width too large for any integer still yields the 20-digit cap.
    EXPECT_EQ(FloatMeasureText("%99999999999999999999f"), "01234567890123456789");
    EXPECT_EQ(FloatMeasureText(""), "9");
}

TEST_F(MenuTest, ValueItemsReadAndWriteThroughAHandlerWhenTheyHaveOne) {
    // Get always returns 7 and Set records each value, so the test sees both directions go through
    // the handler.
    struct Counter final : CGSHandler<std::int32_t> {
        explicit Counter(std::vector<std::int32_t>& sets) : sets(sets) {}
        std::int32_t Get() override { return 7; }
        void Set(std::int32_t v) override { sets.push_back(v); }
        std::vector<std::int32_t>& sets;
    };
    // Declared before the item so the vector outlives the handler that holds a reference to it.
    std::vector<std::int32_t> sets;
    CMenuItemInt item("n", std::make_unique<Counter>(sets), 0, 10, 1, 1);
    EXPECT_EQ(item.GetValue(), 7);
    item.SetValue(3);
    EXPECT_EQ(sets, (std::vector<std::int32_t>{3}));
}

}  // namespace
}  // namespace zql::debug::testing
