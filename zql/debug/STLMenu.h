#pragma once
// Lists over standard containers: the iterator base that walks a container by position, and
// the list menu that shows the entries of an outside container as rows, each through an
// imposter element that forwards to the iterator's entry operations.

#include <array>
#include <cstddef>
#include <iterator>
#include <string>

#include "zql/debug/MenuElement.h"

namespace zql::debug {

// Walks a container by position, so changes to the container never leave it dangling: a
// position past the end is the end.
template <class Container>
class CSTLMenuElemIterBase : public CMenuListBase::MenuElemIter {
public:
    using Entry = typename Container::value_type;

    explicit CSTLMenuElemIterBase(Container* container = nullptr) : container_(container) {}

    void Attach(Container* container) { container_ = container; }
    void CopyFrom(const CSTLMenuElemIterBase& other) {
        container_ = other.container_;
        index_ = other.index_;
    }

    void ToBegin() override { index_ = 0; }
    void ToEnd() override { index_ = Size(); }
    void Next() override {
        if (index_ < Size()) ++index_;
    }
    void Prev() override {
        if (index_ > 0) --index_;
    }
    bool IsEnd() const override { return index_ >= Size(); }
    bool IsBegin() const override { return index_ == 0; }

protected:
    // The entry at the position; null past the end.
    Entry* CurrentEntry() const {
        if (!container_ || index_ >= Size()) return nullptr;
        return &*std::next(container_->begin(), static_cast<std::ptrdiff_t>(index_));
    }

private:
    std::size_t Size() const { return container_ ? container_->size() : 0; }

    Container* container_ = nullptr;
    std::size_t index_ = 0;
};

template <class Container>
class CSTLMenuElementImposterIter;

// The element that an imposter iterator shows: its entry's operations as an element's.
template <class Container>
class CSTLMenuElementImposter final : public CMenuElement {
public:
    using Entry = typename Container::value_type;

    explicit CSTLMenuElementImposter(CSTLMenuElementImposterIter<Container>& iter) : iter_(iter) {}

    void Show(Entry* entry) { entry_ = entry; }

    const char* GetName() const override { return iter_.EntryName(*entry_); }
    bool Update(MenuContext& context) override { return iter_.EntryUpdate(context, *entry_); }
    void Draw(const MenuContext& context) override { iter_.DrawEntry(context, *entry_); }
    std::int32_t GetWidth() const override { return iter_.EntryWidth(*entry_); }
    std::int32_t GetValueWidth() const override { return iter_.EntryValueWidth(*entry_); }
    std::int32_t GetHeight() const override { return iter_.EntryHeight(*entry_); }

private:
    CSTLMenuElementImposterIter<Container>& iter_;
    Entry* entry_ = nullptr;
};

// An iterator over an outside container whose Current is an imposter element for the entry
// at its position. A program derives one per kind of entry, giving the entry operations.
template <class Container>
class CSTLMenuElementImposterIter : public CSTLMenuElemIterBase<Container> {
public:
    using Entry = typename Container::value_type;

    CSTLMenuElementImposterIter() : imposter_(*this) {}

    CMenuElement* Current() override {
        Entry* entry = this->CurrentEntry();
        if (!entry) return nullptr;
        imposter_.Show(entry);
        return &imposter_;
    }

    virtual void DrawEntry(const MenuContext& context, Entry& entry) = 0;
    virtual std::int32_t EntryHeight(Entry& entry) = 0;
    virtual std::int32_t EntryWidth(Entry& entry) = 0;
    virtual std::int32_t EntryValueWidth(Entry& entry) = 0;
    virtual const char* EntryName(Entry& entry) = 0;
    // The entry's activation; true keeps it entered.
    virtual bool EntryUpdate(MenuContext& context, Entry& entry) = 0;

private:
    CSTLMenuElementImposter<Container> imposter_;
};

// A list menu over an outside container, which it does not own. `Iter` is the program's
// imposter iterator for the container's entries.
template <class Container, class Iter>
class CSTLMenu : public CMenuListStay {
public:
    CSTLMenu(std::string name, Container* container) : CMenuListStay(std::move(name)), container_(container) {
        for (Iter& it : iters_) it.Attach(container);
    }

    std::int32_t GetCount() const override { return container_ ? static_cast<std::int32_t>(container_->size()) : 0; }
    MenuElemIter& GetIter(int index) override { return iters_[IterIndex(index)]; }
    void CopyIter(int to, int from) override { iters_[IterIndex(to)].CopyFrom(iters_[IterIndex(from)]); }

private:
    static std::size_t IterIndex(int index) { return index >= 0 && index < 3 ? static_cast<std::size_t>(index) : 0; }

    Container* container_;
    std::array<Iter, 3> iters_;
};

}  // namespace zql::debug
