/*
 * Keeps a tree of debug-menu elements addressed by '|'-separated paths. FindOrCreate walks one
 * component per menu level by recursing into the child sub-menu, and the adders and FindMenu all
 * go through it; DeleteMenuElement walks the same way on its own. Each menu owns its elements
 * through unique_ptr, so erasing a sub-menu destroys everything below it. A file-wide switch makes
 * deletions only mark elements, which Cleanup later erases.
 */
#include "zql/debug/Menu.h"

#include <algorithm>

namespace zql::debug {

namespace {

bool deferredDeletion = false;

constexpr char kDeleteFunction[] = "zql::debug::CMenu::DeleteMenuElement";
// "The given path does not exist" (Shift-JIS), then 1 for a missing child, 2 for an item
// where the path goes on.
constexpr char kNoSuchPath1[] = "[%s]%s|%s \x8E\x77\x92\xE8\x83\x70\x83\x58\x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1" "1";
constexpr char kNoSuchPath2[] = "[%s]%s|%s \x8E\x77\x92\xE8\x83\x70\x83\x58\x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1" "2";

// Up to the first '|', or the whole path when it has none; "A|B" gives "A".
std::string_view FirstComponent(std::string_view path) { return path.substr(0, path.find('|')); }

}  // namespace

void SetMenuDeferredDeletion(bool on) { deferredDeletion = on; }

CMenu::CMenu(std::string name) : CMenuBase(std::move(name)) {
    // Every iterator walks this menu's own array, so they are attached once here.
    for (CSTLMenuElemIter& it : iters_) it.Attach(&elements_);
}

CMenuListBase::MenuElemIter& CMenu::GetIter(int index) {
    // An index outside 0..2 falls back to iterator 0.
    return iters_[index >= 0 && index < 3 ? static_cast<std::size_t>(index) : 0];
}

void CMenu::CopyIter(int to, int from) {
    // All three iterators are CSTLMenuElemIter, so the downcasts hold.
    static_cast<CSTLMenuElemIter&>(GetIter(to)).CopyFrom(static_cast<CSTLMenuElemIter&>(GetIter(from)));
}

void CMenu::DeleteAll() { elements_.clear(); }

void CMenu::AddElement(std::unique_ptr<CMenuElement> element) {
    // A null element is dropped. Names are not checked, so a duplicate name is appended and
    // FindChild finds the earlier one.
    if (element) elements_.push_back(std::move(element));
}

CMenuElement* CMenu::FindChild(std::string_view path) {
    const std::string_view name = FirstComponent(path);
    for (const auto& element : elements_) {
        if (name == element->GetName()) return element.get();
    }
    return nullptr;
}

CMenuElement* CMenu::FindOrCreate(std::string_view path, std::size_t walkEnd, bool create) {
    const std::size_t bar = path.find('|');
    const std::size_t componentEnd = std::min(bar, path.size());
    // walkEnd counts the characters still to walk, and zero means this menu itself. Example:
    // "Part|Main|Run" with walkEnd 9 gives bar 4, so Part is found or made; since 4 < 9 the call
    // recurses with "Main|Run" and 9-4-1 = 4, where componentEnd 4 reaches walkEnd and Main is
    // returned.
    if (walkEnd == 0) return this;
    CMenuElement* child = FindChild(path);
    if (!child) {
        if (!create) return nullptr;
        auto menu = std::make_unique<CMenu>(std::string(FirstComponent(path)));
        child = menu.get();
        elements_.push_back(std::move(menu));
    }
    if (componentEnd >= walkEnd) return child;
    // An item cannot hold further components, so the walk fails here.
    if (!child->IsMenu()) return nullptr;
    return static_cast<CMenu*>(child)->FindOrCreate(path.substr(bar + 1), walkEnd - bar - 1, create);
}

CMenuElement* CMenu::AddMenuElement(std::string_view path, std::unique_ptr<CMenuElement> element) {
    CMenuElement* target = FindOrCreate(path, path.size(), true);
    if (!element || !target || !target->IsMenu()) return nullptr;
    CMenuElement* added = element.get();
    static_cast<CMenu*>(target)->AddElement(std::move(element));
    return added;
}

CMenu* CMenu::FindMenu(std::string_view path) {
    CMenuElement* target = FindOrCreate(path, path.size(), false);
    return target && target->IsMenu() ? static_cast<CMenu*>(target) : nullptr;
}

void CMenu::DeleteMenuElement(std::string_view path) {
    CMenuElement* child = FindChild(path);
    // Both messages get the function name, this menu's name and the remaining path, which shrinks
    // at each level.
    if (!child) {
        MenuPrint(kNoSuchPath1, kDeleteFunction, GetName(), std::string(path).c_str());
        return;
    }
    const std::size_t bar = path.find('|');
    if (bar != std::string_view::npos) {
        if (child->IsMenu()) {
            static_cast<CMenu*>(child)->DeleteMenuElement(path.substr(bar + 1));
        } else {
            MenuPrint(kNoSuchPath2, kDeleteFunction, GetName(), std::string(path).c_str());
        }
        return;
    }
    // A marked element stays in the array, still counted and walked, until Cleanup runs.
    if (deferredDeletion) {
        child->markedForDeletion = 1;
        return;
    }
    const auto it = std::find_if(elements_.begin(), elements_.end(), [child](const auto& e) { return e.get() == child; });
    elements_.erase(it);
}

void CMenu::Cleanup() {
    // Marked elements go first, so a marked sub-menu is destroyed with its subtree without being
    // walked.
    std::erase_if(elements_, [](const auto& e) { return e->markedForDeletion != 0; });
    for (const auto& element : elements_) {
        if (element->IsMenu()) static_cast<CMenu*>(element.get())->Cleanup();
    }
}

CMenuElement* CMenu::AddAtPath(std::string_view path,
                               const std::function<std::unique_ptr<CMenuElement>(std::string)>& make) {
    // The last '|' splits the path: "Part|Main|Run" names the element Run and walks the 9
    // characters "Part|Main"; a path without '|' adds to this menu.
    const std::size_t bar = path.rfind('|');
    const std::string_view name = bar == std::string_view::npos ? path : path.substr(bar + 1);
    CMenuElement* target = bar == std::string_view::npos ? this : FindOrCreate(path, bar, true);
    if (!target || !target->IsMenu()) return nullptr;
    // make runs only when the target is a menu; otherwise the arguments moved into the helper are
    // destroyed unused.
    std::unique_ptr<CMenuElement> element = make(std::string(name));
    CMenuElement* added = element.get();
    static_cast<CMenu*>(target)->AddElement(std::move(element));
    return added;
}

CMenuElement* CMenu::AddCallbackItem(std::string_view path, std::function<void()> function) {
    // The lambda captures by reference and runs inside AddAtPath, before this call returns.
    return AddAtPath(path, [&](std::string name) {
        return std::make_unique<CMenuItemCallbackFuncVoidNoData>(std::move(name), std::move(function));
    });
}

CMenuElement* CMenu::AddBoolItem(std::string_view path, std::unique_ptr<CGSHandler<bool>> handler,
                                 const char* onText, const char* offText) {
    return AddAtPath(path, [&](std::string name) {
        return std::make_unique<CMenuItemBool>(std::move(name), std::move(handler), onText, offText);
    });
}

CMenuElement* CMenu::AddIntItem(std::string_view path, std::unique_ptr<CGSHandler<std::int32_t>> handler,
                                std::int32_t minimum, std::int32_t maximum, std::int32_t step,
                                std::int32_t fastStep) {
    return AddAtPath(path, [&](std::string name) {
        return std::make_unique<CMenuItemInt>(std::move(name), std::move(handler), minimum, maximum, step, fastStep);
    });
}

CMenuElement* CMenu::AddIntPointerItem(std::string_view path, std::int32_t* variable, std::int32_t minimum,
                                       std::int32_t maximum, std::int32_t step, std::int32_t fastStep) {
    return AddAtPath(path, [&](std::string name) {
        return std::make_unique<CMenuItemInt>(std::move(name), variable, minimum, maximum, step, fastStep);
    });
}

CMenuElement* CMenu::AddFloatItem(std::string_view path, float* variable, float minimum, float maximum, float step,
                                  float fastStep, const char* format) {
    return AddAtPath(path, [&](std::string name) {
        return std::make_unique<CMenuItemFloat>(std::move(name), variable, minimum, maximum, step, fastStep, format);
    });
}

CMenu& CMenuSystem::GetRoot() {
    static RootMenu root;
    return root;
}

}  // namespace zql::debug
