#pragma once
// The elements of the debug menu: the base of every row, a named row, and the lists that a
// row can open (with their cursor, navigation and panel layout).

#include <cstdint>
#include <string>

#include "zql/debug/MenuHost.h"

namespace zql::debug {

class CMenuElement {
public:
    CMenuElement() = default;
    CMenuElement(const CMenuElement&) = delete;
    CMenuElement& operator=(const CMenuElement&) = delete;
    virtual ~CMenuElement() = default;

    virtual const char* GetName() const = 0;
    virtual bool IsMenu() const { return false; }
    virtual bool IsSelectable() const { return true; }
    // Called each frame while the element is entered; true keeps it entered.
    virtual bool Update(MenuContext& /*context*/) { return false; }
    virtual void Draw(const MenuContext& context) = 0;
    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetValueWidth() const { return 0; }
    virtual std::int32_t GetHeight() const = 0;

    // Set instead of deleting while deletions are deferred; CMenu::Cleanup deletes it.
    std::uint8_t markedForDeletion = 0;
};

// A named row, measured through the host when it is built.
class CMenuItemSimple : public CMenuElement {
public:
    explicit CMenuItemSimple(std::string name);

    const char* GetName() const override { return name_.c_str(); }
    void Draw(const MenuContext& context) override;
    std::int32_t GetWidth() const override { return nameWidth_; }
    std::int32_t GetValueWidth() const override { return valueWidth_; }
    std::int32_t GetHeight() const override { return height_; }

protected:
    std::int32_t nameWidth_ = 0;
    std::int32_t valueWidth_ = 0;
    std::int32_t height_ = 0;

private:
    std::string name_;
};

// A row that holds a list of elements. Each list has three iterators: 0 and 1 for walking,
// 2 for the entered element.
class CMenuListBase : public CMenuItemSimple {
public:
    class MenuElemIter {
    public:
        MenuElemIter() = default;
        MenuElemIter(const MenuElemIter&) = delete;
        MenuElemIter& operator=(const MenuElemIter&) = delete;
        virtual ~MenuElemIter() = default;

        virtual void ToBegin() = 0;
        virtual void ToEnd() = 0;
        virtual void Next() = 0;
        virtual void Prev() = 0;
        virtual bool IsEnd() const = 0;
        virtual bool IsBegin() const = 0;
        // The element at the iterator; null past the end.
        virtual CMenuElement* Current() = 0;
    };

    using CMenuItemSimple::CMenuItemSimple;

    virtual std::int32_t GetCount() const = 0;
    virtual MenuElemIter& GetIter(int index) = 0;
    virtual void CopyIter(int to, int from) = 0;
};

// A list with a cursor: its update is the menu's navigation, its panel drawn beside the row
// that opened it.
class CMenuListStay : public CMenuListBase {
public:
    using CMenuListBase::CMenuListBase;

    // False for an empty list and when the player leaves it (cancel or left).
    bool Update(MenuContext& context) override;

    std::int32_t cursor = 0;
    std::int32_t firstVisible = 0;
    std::uint8_t entered = 0;

private:
    // One row up (d < 0) or down, wrapping at the ends of a list of `count` rows.
    void MoveCursor(int d, std::int32_t count);
    void SkipUnselectable(int d);
};

// Panel layout: panels stay within these bounds.
inline constexpr std::int32_t kMenuAreaLeft = 30;
inline constexpr std::int32_t kMenuAreaTop = 30;
inline constexpr std::int32_t kMenuAreaRight = 580;
inline constexpr std::int32_t kMenuAreaBottom = 420;
inline constexpr std::int32_t kMenuScrollPanelHeight = 397;
inline constexpr std::int32_t kMenuScrollWindow = 390;
inline constexpr std::int32_t kMenuScrollContext = 3;
inline constexpr std::uint32_t kMenuPanelColour = 0x010101D0u;
inline constexpr std::uint32_t kMenuCursorColour = 0x008080C0u;
inline constexpr std::uint32_t kMenuCursorEnteredColour = 0x404040C0u;

// Lays out, draws and updates the panel of a list: the entered element is updated (and
// draws its own panel) beside its row, then this panel and its rows are drawn. The context's
// x and y end at the panel's placed corner.
void DrawMenuList(MenuContext& context, CMenuListStay& list);

}  // namespace zql::debug
