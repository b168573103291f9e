#include "model/CacheServer.h"

#include <algorithm>
#include <exception>

#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

CacheServer defaultCacheServer;
std::shared_ptr<CacheServer> sharedCacheServer;
std::recursive_mutex cacheMutex;

namespace {

void moveToBack(std::vector<NodeHash>& order, const NodeHash& key) {
    const auto it = std::find(order.begin(), order.end(), key);
    if (it != order.end()) order.erase(it);
    order.push_back(key);
}

}  // namespace

CacheServer::CacheServer(const CacheServer& other) {
    std::lock_guard<std::recursive_mutex> lock(cacheMutex);
    useOrder_ = other.useOrder_;
    entries_ = other.entries_;
    capacity_ = other.capacity_;
}

void CacheServer::insert(CacheValue value, const NodeHash& key) {
    std::lock_guard<std::recursive_mutex> lock(cacheMutex);
    if (useOrder_.size() == static_cast<std::size_t>(capacity_)) {
        logDebug("cache is full, delete first element");
        const NodeHash oldest = useOrder_.front();
        useOrder_.erase(useOrder_.begin());
        if (entries_.erase(oldest) == 0) {
            failWith("entry not in map, should not happen");
        }
    }
    auto stored = std::make_shared<CacheValue>(value);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        logDebug("entry already in map");
        it->second = std::move(stored);
    } else {
        entries_.emplace(key, std::move(stored));
    }
    moveToBack(useOrder_, key);
    if (entries_.size() != useOrder_.size()) {
        logError("cache map: {}, cache queue: {}", entries_.size(), useOrder_.size());
    }
}

void CacheServer::find(std::shared_ptr<CacheValue>& result, const NodeHash& key) {
    std::lock_guard<std::recursive_mutex> lock(cacheMutex);
    logTrace("try to find entry...");
    const auto position = std::find(useOrder_.begin(), useOrder_.end(), key);
    if (position == useOrder_.end()) {
        logInfo("found no entry for hash in cache server ");
        result.reset();
        return;
    }
    logInfo("found entry for hash in cache server");
    std::shared_ptr<CacheValue> copy;
    {
        std::lock_guard<std::recursive_mutex> lookup(cacheMutex);
        const auto entry = entries_.find(key);
        if (entry == entries_.end() || !entry->second) {
            logDebug("entry not in map, should not happen");
            throw std::exception();
        }
        // Copying the variant copies the lists element by element; tensors and matrices share
        // their data.
        copy = std::make_shared<CacheValue>(*entry->second);
    }
    moveToBack(useOrder_, key);
    result = std::move(copy);
}

void CacheServer::clear() {
    std::lock_guard<std::recursive_mutex> lock(cacheMutex);
    for (auto& entry : entries_) {
        logDebug("{}", fmt::ptr(entry.second.get()));
        entry.second.reset();
    }
    entries_.clear();
    useOrder_.clear();
}

}  // namespace quarn
