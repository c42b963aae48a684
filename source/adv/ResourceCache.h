#pragma once
// The sprite manager's caches: kit objects shared by every script object that needs the same
// resource, counted by holder and kept by key in a tree, so that taking one in or out costs a
// logarithm of the cache's size however many a scene holds.

#include <map>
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
        const auto it = entries_.find(key);
        return it != entries_.end() ? &it->second : nullptr;
    }
    // The new count, or -1 when the key is absent.
    int AddRef(std::string_view key) {
        const auto it = entries_.find(key);
        return it != entries_.end() ? ++it->second.refs : -1;
    }
    // The new count (0 removes the entry; the caller then releases the kit objects), or -1
    // when the key is absent.
    int Release(std::string_view key) {
        const auto it = entries_.find(key);
        if (it == entries_.end()) return -1;
        const int refs = --it->second.refs;
        if (refs == 0) entries_.erase(it);
        return refs;
    }
    // The handles of key, held once more; when absent, made by make() and held once. A null
    // handle is cached like any other, so that its holders are skipped until all have gone.
    template <class Make>
    Handles Acquire(std::string key, Make make) {
        if (const auto it = entries_.find(key); it != entries_.end()) {
            ++it->second.refs;
            return it->second.handles;
        }
        const Handles handles = make();
        // The tree keeps a copy of the key beside the entry's.
        std::string mapKey = key;
        entries_.emplace(std::move(mapKey), Entry{std::move(key), handles, 1});
        return handles;
    }
    // Takes every entry out, in the order of their keys, for the caller to release their kit
    // objects.
    std::vector<Entry> TakeAll() {
        std::vector<Entry> taken;
        taken.reserve(entries_.size());
        for (auto& [key, entry] : entries_) taken.push_back(std::move(entry));
        entries_.clear();
        return taken;
    }

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace adv
