#include "zql/debug/MenuElement.h"

#include <algorithm>

#include "zql/debug/MenuInput.h"

namespace zql::debug {

namespace {

// The rows of a panel: inset from its corner, one pixel between rows.
constexpr std::int32_t kRowInsetX = 4;
constexpr std::int32_t kRowInsetY = 3;
constexpr std::int32_t kRowGap = 1;
constexpr std::int32_t kPanelExtraWidth = 8;
constexpr std::int32_t kPanelExtraHeight = 7;

constexpr const char* kRowsAbove = "-^-^-^-";
constexpr const char* kRowsBelow = "-V-V-V-";

struct RowPosition {
    bool found = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Walks the rows with iterator 0 from the first visible one, drawing them when `draw` is
// set; finds the entered row (pointing iterator 2 at it). Rows stop where the next one would
// pass the bottom of the menu area.
RowPosition DrawMenuRows(const MenuContext& context, CMenuListStay& list, bool scrolling, bool draw) {
    RowPosition entered;
    DebugMenuHost* host = GetMenuHost();
    const std::int32_t count = list.GetCount();
    const std::int32_t first = scrolling ? list.firstVisible : 0;
    std::int32_t y = context.y;
    auto& rows = list.GetIter(0);
    rows.ToBegin();
    for (std::int32_t i = 0; i < count && !rows.IsEnd(); ++i, rows.Next()) {
        CMenuElement* element = rows.Current();
        if (!element) break;
        MenuContext row = context;
        row.y = y;
        row.row = i;
        row.selected = i == list.cursor;
        row.entered = row.selected && list.entered;
        if (row.entered) {
            entered = {true, context.x, y};
            list.CopyIter(2, 0);
        }
        if (i < first) continue;
        const std::int32_t height = element->GetHeight();
        if (draw && row.selected && host) {
            host->FillRect(context.x, y, context.rowWidth, height,
                           row.entered ? kMenuCursorEnteredColour : kMenuCursorColour);
        }
        const bool stop = i + 1 < count && y + height > kMenuAreaBottom;
        if (scrolling) {
            if (i == first && i != 0 && i != list.cursor) {
                if (draw) DrawMenuTextLeft(row, kRowsAbove);
                y += MenuHostLineHeight() + kRowGap;
                continue;
            }
            if (stop && i != list.cursor && i != count - 1) {
                if (draw) DrawMenuTextLeft(row, kRowsBelow);
                break;
            }
        }
        if (draw) element->Draw(row);
        y += height + kRowGap;
        if (stop) break;
    }
    return entered;
}

}  // namespace

CMenuItemSimple::CMenuItemSimple(std::string name)
    : nameWidth_(MenuHostTextWidth(name.c_str())), height_(MenuHostLineHeight()), name_(std::move(name)) {}

void CMenuItemSimple::Draw(const MenuContext& context) { DrawMenuTextLeft(context, GetName()); }

bool CMenuListStay::Update(MenuContext& context) {
    const std::int32_t count = GetCount();
    if (count <= 0) return false;
    if (cursor < 0 || cursor >= count) cursor = 0;
    const bool wasEntered = entered != 0;
    DrawMenuList(context, *this);
    if (wasEntered) return true;
    if (IsMenuButtonPressed(MenuCancel) || IsMenuButtonPressed(MenuLeft)) return false;
    if (IsMenuButtonPressed(MenuDecide) || IsMenuButtonPressed(MenuRight)) {
        entered = 1;
        return true;
    }
    const int d = MenuRepeat(1);
    if (d != 0) {
        MoveCursor(d, count);
        SkipUnselectable(d);
    }
    return true;
}

void CMenuListStay::MoveCursor(int d, std::int32_t count) {
    if (d < 0) cursor = cursor == 0 ? count - 1 : cursor - 1;
    else cursor = cursor >= count - 1 ? 0 : cursor + 1;
}

// Moves the cursor on past rows that cannot be selected, wrapping at the ends; two passes
// over the list at most, so a list without a selectable row leaves it where it stopped.
void CMenuListStay::SkipUnselectable(int d) {
    const std::int32_t count = GetCount();
    auto& it = GetIter(1);
    for (std::int32_t tries = 0; tries < 2 * count; ++tries) {
        it.ToBegin();
        for (std::int32_t i = 0; i < cursor && !it.IsEnd(); ++i) it.Next();
        const CMenuElement* element = it.Current();
        if (!element || element->IsSelectable()) return;
        MoveCursor(d, count);
    }
}

void DrawMenuList(MenuContext& context, CMenuListStay& list) {
    auto& enteredIter = list.GetIter(2);
    enteredIter.ToEnd();
    const std::int32_t savedRow = context.row;
    std::int32_t x = context.x, y = context.y;
    std::int32_t panelWidth = 0, panelHeight = 0;
    bool scrolling = false;
    bool laidOut = false;
    MenuContext rows = context;

    // Measures the rows, places the panel inside the menu area and picks the rows shown.
    const auto layOut = [&] {
        laidOut = true;
        std::int32_t nameWidth = 0, valueWidth = 0, total = 0;
        auto& it = list.GetIter(0);
        for (it.ToBegin(); !it.IsEnd(); it.Next()) {
            const CMenuElement* element = it.Current();
            if (!element) break;
            nameWidth = std::max(nameWidth, element->GetWidth());
            valueWidth = std::max(valueWidth, element->GetValueWidth());
            total += element->GetHeight() + kRowGap;
        }
        const std::int32_t rowWidth = nameWidth + valueWidth + kMenuColumnGap;
        panelWidth = rowWidth + kPanelExtraWidth;
        panelHeight = total + kPanelExtraHeight;
        if (x + panelWidth > kMenuAreaRight) x = kMenuAreaRight - panelWidth;
        x = std::max(x, kMenuAreaLeft);
        y = std::max(y, kMenuAreaTop);
        if (y + panelHeight > kMenuAreaBottom) {
            y = kMenuAreaBottom - panelHeight;
            // Too tall for the area: a fixed panel whose rows scroll.
            if (y < kMenuAreaTop) {
                y = kMenuAreaTop;
                panelHeight = kMenuScrollPanelHeight;
                scrolling = true;
            }
        }
        if (scrolling) {
            // Three rows of context above the cursor, fewer when the rows through three
            // below it would not fit the window.
            const std::int32_t last = std::min(list.cursor + kMenuScrollContext, list.GetCount() - 1);
            list.firstVisible = std::max(list.cursor - kMenuScrollContext, 0);
            const auto spanHeight = [&](std::int32_t from) {
                std::int32_t height = 0, i = 0;
                for (it.ToBegin(); !it.IsEnd() && i <= last; it.Next(), ++i) {
                    if (i >= from && it.Current()) height += it.Current()->GetHeight() + kRowGap;
                }
                return height;
            };
            while (list.firstVisible < list.cursor && spanHeight(list.firstVisible) > kMenuScrollWindow) {
                ++list.firstVisible;
            }
        }
        rows.x = x + kRowInsetX;
        rows.y = y + kRowInsetY;
        rows.rowWidth = rowWidth;
        rows.panelHeight = panelHeight;
        rows.nameWidth = nameWidth;
    };

    RowPosition enteredRow;
    if (MenuPanelsShown) {
        layOut();
        enteredRow = DrawMenuRows(rows, list, scrolling, false);
    } else if (list.entered) {
        enteredIter.ToBegin();
        for (std::int32_t i = 0; i < list.cursor && !enteredIter.IsEnd(); ++i) enteredIter.Next();
        enteredRow = {true, x, y};
    }

    if (enteredRow.found) {
        if (CMenuElement* element = enteredIter.Current()) {
            MenuContext inner = context;
            inner.selected = 1;
            inner.entered = 1;
            inner.x = enteredRow.x + panelWidth;
            inner.y = enteredRow.y;
            inner.row = list.cursor;
            const bool stays = element->Update(inner);
            list.entered = stays ? 1 : 0;
            if (!stays) MenuPanelsShown = 1;
        }
    }

    if (MenuPanelsShown) {
        // Panels shown again by an element just left are laid out here.
        if (!laidOut) layOut();
        if (DebugMenuHost* host = GetMenuHost()) host->FillRect(x, y, panelWidth, panelHeight, kMenuPanelColour);
        DrawMenuRows(rows, list, scrolling, true);
    }
    context.row = savedRow;
    context.x = x;
    context.y = y;
}

}  // namespace zql::debug
