#pragma once
// The live script objects of one kind, in the order they were made. Taking one out leaves its
// place empty, found through an index, and the list is packed once half of it is empty: a
// scene letting go of a million sprites at once does so in linear time, and the order the frame
// draws them in stays that of their making.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace adv {

template <class T>
class LiveList {
public:
    void Add(T* item) {
        places_[item] = items_.size();
        items_.push_back(item);
    }
    void Remove(T* item) {
        const auto it = places_.find(item);
        if (it == places_.end()) return;
        items_[it->second] = nullptr;
        places_.erase(it);
        if (places_.size() * 2 < items_.size()) Pack();
    }
    template <class Visit>
    void ForEach(Visit visit) const {
        for (T* item : items_) {
            if (item) visit(item);
        }
    }
    std::vector<T*> Items() const {
        std::vector<T*> items;
        items.reserve(places_.size());
        ForEach([&items](T* item) { items.push_back(item); });
        return items;
    }

private:
    void Pack() {
        items_ = Items();
        for (std::size_t i = 0; i < items_.size(); ++i) places_[items_[i]] = i;
    }

    std::vector<T*> items_;
    std::unordered_map<T*, std::size_t> places_;
};

}  // namespace adv
