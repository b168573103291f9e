/*
 * Checks how CacheServer evicts, replaces, clears and shares its entries. fill stores the number n
 * under key n, so listNumber tells which insert a found value came from, and stored turns a lookup
 * into a yes or no. Lookups refresh entries as well, so the order of calls within a test decides
 * what is evicted next.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include "support/LogCapture.h"
#include "ModelTestSupport.h"
#include "model/CacheServer.h"

namespace quarn {
namespace {

using testing::keyOf;
using testing::LogCapture;

CacheValue listValue(double v) {
    return CacheValue(std::in_place_index<cacheValueListIndex>,
                      std::vector<QuarnIValue>{QuarnIValue::fromLibTorch(c10::IValue(v))});
}

double listNumber(const CacheValue& value) {
    return std::get<cacheValueListIndex>(value).at(0).libTorchValue().toDouble();
}

bool stored(CacheServer& cache, std::int64_t n) {
    std::shared_ptr<CacheValue> found;
    cache.find(found, keyOf(n));
    return static_cast<bool>(found);
}

// Counts stored keys among 0..limit-1 (finding them refreshes them, which counting ignores).
int storedCount(CacheServer& cache, std::int64_t limit) {
    int n = 0;
    // The keys are looked up in ascending order, so the count leaves the stored ones ordered from
    // lowest to highest; an eviction check after it would see that order, not the order of
    // insertion.
    for (std::int64_t i = 0; i < limit; ++i) n += stored(cache, i);
    return n;
}

void fill(CacheServer& cache, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) cache.insert(listValue(static_cast<double>(i)), keyOf(i));
}

TEST(CacheServer, EmptyLookupMisses) {
    CacheServer cache;
    LogCapture log;
    // The pointer starts out set, so the test shows that a miss resets it and does not just leave
    // it alone.
    std::shared_ptr<CacheValue> found = std::make_shared<CacheValue>(listValue(1));
    cache.find(found, keyOf(1));
    EXPECT_FALSE(found);
    EXPECT_TRUE(log.has(spdlog::level::info, "found no entry for hash in cache server "));
}

TEST(CacheServer, EvictsTheLeastRecentlyUsedAt33) {
    CacheServer cache;
    // Keys 0 to 31 fill the cache to its limit of 32 without an eviction.
    fill(cache, 32);
    ASSERT_TRUE(stored(cache, 0));  // key 0 is now the most recently used; key 1 the oldest
    LogCapture log;
    cache.insert(listValue(32), keyOf(32));
    EXPECT_TRUE(log.has(spdlog::level::debug, "cache is full, delete first element"));
    EXPECT_FALSE(stored(cache, 1));
    EXPECT_TRUE(stored(cache, 0));
    EXPECT_TRUE(stored(cache, 32));
    // 33 keys went in and one was evicted, so 32 of the keys 0 to 32 remain.
    EXPECT_EQ(storedCount(cache, 33), 32);
}

TEST(CacheServer, ReplacingAStoredKey) {
    {
        CacheServer cache;
        fill(cache, 3);
        LogCapture log;
        // Three entries are far below the limit, so this insert only replaces and the count stays
        // 3.
        cache.insert(listValue(10), keyOf(0));
        EXPECT_TRUE(log.has(spdlog::level::debug, "entry already in map"));
        std::shared_ptr<CacheValue> found;
        cache.find(found, keyOf(0));
        EXPECT_EQ(listNumber(*found), 10);
        EXPECT_EQ(storedCount(cache, 3), 3);
    }
    {
        // Full: the front entry goes first, even though the key is already stored.
        CacheServer cache;
        fill(cache, 32);
        cache.insert(listValue(10), keyOf(5));
        EXPECT_FALSE(stored(cache, 0));
        // Key 0 is evicted and key 5 only overwritten, so a full cache ends one entry short: 32 -
        // 1 = 31.
        EXPECT_EQ(storedCount(cache, 32), 31);
    }
    {
        // Full, and the key is the front key: it is evicted and stored anew.
        CacheServer cache;
        fill(cache, 32);
        cache.insert(listValue(10), keyOf(0));
        std::shared_ptr<CacheValue> found;
        cache.find(found, keyOf(0));
        ASSERT_TRUE(found);
        EXPECT_EQ(listNumber(*found), 10);
        // Here the evicted key is the one stored again: 32 - 1 + 1 = 32.
        EXPECT_EQ(storedCount(cache, 32), 32);
    }
}

TEST(CacheServer, LookupsAreCopiesSharingTensorData) {
    CacheServer cache;
    const at::Tensor data = at::ones({2});
    cache.insert(CacheValue(std::in_place_index<cacheValueValueIndex>,
                            QuarnIValue(QuarnTensor(data, orderC, colorRaw))),
                 keyOf(1));
    std::shared_ptr<CacheValue> first;
    cache.find(first, keyOf(1));
    // Replacing the entry must not reach a value already handed out: first still holds the tensor,
    // not the list.
    cache.insert(listValue(3), keyOf(1));
    ASSERT_EQ(first->index(), cacheValueValueIndex);
    const QuarnTensor t = std::get<cacheValueValueIndex>(*first).toTensor();
    // Equal data pointers show that storing and finding copied the tensor handle, not its
    // elements.
    EXPECT_EQ(t.tensor.data_ptr(), data.data_ptr());
    EXPECT_EQ(t.colorFormat, colorRaw);
}

TEST(CacheServer, ClearDropsEverythingAndKeepsTheCapacity) {
    CacheServer cache;
    fill(cache, 5);
    cache.clear();
    EXPECT_EQ(storedCount(cache, 5), 0);
    // 33 inserts after the clear leave 32 entries, so the limit is the same as in a new cache.
    fill(cache, 33);
    EXPECT_EQ(storedCount(cache, 33), 32);
}

TEST(CacheServer, CopiesShareStoredValues) {
    CacheServer prototype;
    fill(prototype, 2);
    CacheServer copy(prototype);
    EXPECT_EQ(storedCount(copy, 2), 2);
    // The copy has its own set of entries, so a key added to it must not appear in the prototype.
    copy.insert(listValue(9), keyOf(7));
    EXPECT_FALSE(stored(prototype, 7));
}

}  // namespace
}  // namespace quarn
