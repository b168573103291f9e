#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/NodeHash.h"
#include "values/CacheValue.h"

namespace quarn {

// The process-wide store of node results and model outputs, keyed by NodeHash, bounded by a
// number of entries with least-recently-used eviction. Readers always get their own copy of a
// stored value (tensor data is shared, not duplicated).
class CacheServer {
public:
    CacheServer() = default;
    CacheServer(const CacheServer& other);
    CacheServer& operator=(const CacheServer&) = delete;
    ~CacheServer() = default;

    // Evicts the least recently used entry first when full, even when the key is stored.
    void insert(CacheValue value, const NodeHash& key);
    // result: a new copy of the stored value, or empty when the key is not stored.
    void find(std::shared_ptr<CacheValue>& result, const NodeHash& key);
    void clear();

private:
    std::vector<NodeHash> useOrder_;  // least recently used first
    std::map<NodeHash, std::shared_ptr<CacheValue>> entries_;
    std::int16_t capacity_ = 32;
};

// The prototype that Global Setup copies; never used for storage.
extern CacheServer defaultCacheServer;
// Filled by Global Setup with a copy of the prototype.
extern std::shared_ptr<CacheServer> sharedCacheServer;
// One lock for every cache server of the process; recursive because find locks again.
extern std::recursive_mutex cacheMutex;

}  // namespace quarn
