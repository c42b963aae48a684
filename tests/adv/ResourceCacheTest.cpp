// The sprite manager's caches: whatever order keys arrive in, every one stays found, counted
// and released on its own entry.

#include "source/adv/ResourceCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Cache = adv::ResourceCache<int>;

TEST(ResourceCache, EveryKeyIsFoundWhateverOrderItArrivedIn) {
    const std::vector<std::vector<std::string>> orders = {
        {"b", "a", "c", "d"},
        {"d", "c", "b", "a"},
        {"bg.lag/BG", "a.lag/x", "bg.lag/BG", "z.lag/y", "m.lag/m"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front());
        Cache cache;
        int made = 0;
        for (const auto& key : order) cache.Acquire(key, [&made] { return ++made; });
        for (const auto& key : order) {
            const Cache::Entry* entry = cache.Find(key);
            ASSERT_NE(entry, nullptr) << key;
            EXPECT_EQ(entry->key, key);
        }
        // A key acquired twice was made once and is held twice.
        for (const auto& key : order) {
            const int held = int(std::count(order.begin(), order.end(), key));
            EXPECT_EQ(cache.Find(key)->refs, held) << key;
        }
        EXPECT_EQ(std::size_t(made), cache.Size());
        // Every hold released on its own entry empties the cache.
        for (const auto& key : order) EXPECT_GE(cache.Release(key), 0) << key;
        EXPECT_TRUE(cache.Empty());
    }
}

TEST(ResourceCache, AHeldKeyGivesBackItsFirstHandles) {
    Cache cache;
    EXPECT_EQ(cache.Acquire("b", [] { return 7; }), 7);
    EXPECT_EQ(cache.Acquire("a", [] { return 8; }), 8);
    EXPECT_EQ(cache.Acquire("b", [] { return 9; }), 7);
    EXPECT_EQ(cache.AddRef("a"), 2);
    EXPECT_EQ(cache.AddRef("c"), -1);
    EXPECT_EQ(cache.Release("c"), -1);
    EXPECT_EQ(cache.Release("b"), 1);
    EXPECT_EQ(cache.Release("b"), 0);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_NE(cache.Find("a"), nullptr);
}

}  // namespace
