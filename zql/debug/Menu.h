#pragma once
// Menus of the debug menu and its root: a sub-menu owns its elements in insertion order and
// registers new ones by '|'-separated paths ("Part|Main|Run"), creating missing sub-menus
// on the way.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zql/debug/MenuItems.h"
#include "zql/debug/STLMenu.h"

namespace zql::debug {

using MenuElementArray = std::vector<std::unique_ptr<CMenuElement>>;

// The iterator of a menu's own element array.
class CSTLMenuElemIter final : public CSTLMenuElemIterBase<MenuElementArray> {
public:
    using CSTLMenuElemIterBase::CSTLMenuElemIterBase;
    CMenuElement* Current() override {
        std::unique_ptr<CMenuElement>* entry = CurrentEntry();
        return entry ? entry->get() : nullptr;
    }
};

class CMenuBase : public CMenuListStay {
public:
    using CMenuListStay::CMenuListStay;
};

class CMenu : public CMenuBase {
public:
    explicit CMenu(std::string name);

    bool IsMenu() const override { return true; }
    std::int32_t GetCount() const override { return static_cast<std::int32_t>(elements_.size()); }
    MenuElemIter& GetIter(int index) override;
    void CopyIter(int to, int from) override;

    void DeleteAll();
    void AddElement(std::unique_ptr<CMenuElement> element);
    // Every component of the path is a sub-menu (made when missing); the element goes into
    // the last one. Null (the element dropped) when a component is not a menu.
    CMenuElement* AddMenuElement(std::string_view path, std::unique_ptr<CMenuElement> element);
    // The sub-menu at the path, or null; creates nothing.
    CMenu* FindMenu(std::string_view path);
    // Deletes the element at the path; a missing path prints a message and changes nothing.
    void DeleteMenuElement(std::string_view path);
    // Deletes the elements marked while deletions were deferred, in every sub-menu.
    void Cleanup();

    // Each helper names the new element after the last path component and adds it to the
    // menu the rest of the path names (made when missing); the result is the element, or
    // null when the rest names something that is not a menu.
    CMenuElement* AddCallbackItem(std::string_view path, std::function<void()> function);
    CMenuElement* AddBoolItem(std::string_view path, std::unique_ptr<CGSHandler<bool>> handler, const char* onText,
                              const char* offText);
    CMenuElement* AddIntItem(std::string_view path, std::unique_ptr<CGSHandler<std::int32_t>> handler,
                             std::int32_t minimum, std::int32_t maximum, std::int32_t step, std::int32_t fastStep);
    CMenuElement* AddIntPointerItem(std::string_view path, std::int32_t* variable, std::int32_t minimum,
                                    std::int32_t maximum, std::int32_t step, std::int32_t fastStep);
    CMenuElement* AddFloatItem(std::string_view path, float* variable, float minimum, float maximum, float step,
                               float fastStep, const char* format);

    const MenuElementArray& Elements() const { return elements_; }

private:
    CMenuElement* FindChild(std::string_view path);
    // The menu the path leads to, walking `walkEnd` characters of it; null on failure.
    CMenuElement* FindOrCreate(std::string_view path, std::size_t walkEnd, bool create);
    // Adds an element named after the path's last component to the menu before it.
    CMenuElement* AddAtPath(std::string_view path, const std::function<std::unique_ptr<CMenuElement>(std::string)>& make);

    MenuElementArray elements_;
    std::array<CSTLMenuElemIter, 3> iters_;
};

// The root of the whole tree, "*root*".
class RootMenu final : public CMenu {
public:
    RootMenu() : CMenu("*root*") {}
};

class CMenuSystem {
public:
    // Built on the first call, destroyed at program exit with the whole tree.
    static CMenu& GetRoot();
};

// Under deferred deletion, deletions only mark elements for CMenu::Cleanup. Off by default.
void SetMenuDeferredDeletion(bool on);

}  // namespace zql::debug
