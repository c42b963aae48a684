#pragma once
// The sprite manager's caches: kit objects shared by every script object that needs the same
// resource, counted by holder and kept sorted by key for bisection.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace adv {

template <class Handles>
class ResourceCache {
public:
    struct Entry {
        std::string key;
        Handles handles{};
        int refs = 0;
    };

    const Entry* Find(std::string_view key) const {
        const auto it = std::as_const(*this).LowerBound(key);
        return it != entries_.end() && it->key == key ? &*it : nullptr;
    }
    // The new count, or -1 when the key is absent.
    int AddRef(std::string_view key) {
        const auto it = LowerBound(key);
        return it != entries_.end() && it->key == key ? ++it->refs : -1;
    }
    // The new count (0 removes the entry; the caller then releases the kit objects), or -1
    // when the key is absent.
    int Release(std::string_view key) {
        const auto it = LowerBound(key);
        if (it == entries_.end() || it->key != key) return -1;
        const int refs = --it->refs;
        if (refs == 0) entries_.erase(it);
        return refs;
    }
    // The handles of key, held once more; when absent, made by make() and held once. A null
    // handle is cached like any other, so that its holders are skipped until all have gone.
    template <class Make>
    Handles Acquire(std::string key, Make make) {
        const auto it = LowerBound(key);
        if (it != entries_.end() && it->key == key) {
            ++it->refs;
            return it->handles;
        }
        const Handles handles = make();
        // The place is found before the key moves into the entry (the two must not share one
        // expression: their order would be the compiler's choice).
        const auto at = LowerBound(key);
        entries_.insert(at, Entry{std::move(key), handles, 1});
        return handles;
    }
    // Takes every entry out, for the caller to release their kit objects.
    std::vector<Entry> TakeAll() { return std::exchange(entries_, {}); }

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

private:
    static bool KeyBelow(const Entry& entry, std::string_view key) { return entry.key < key; }
    typename std::vector<Entry>::const_iterator LowerBound(std::string_view key) const {
        return std::lower_bound(entries_.begin(), entries_.end(), key, KeyBelow);
    }
    typename std::vector<Entry>::iterator LowerBound(std::string_view key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key, KeyBelow);
    }

    std::vector<Entry> entries_;
};

}  // namespace adv
