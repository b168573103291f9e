/*
 * Makes handles whose bytes lie between two guard areas and finds them again by the value the
 * plug-in holds. Records stay in the deque after release, so a lookup can tell a disposed handle
 * from an unknown one.
 */
#include "host/state/HandleTable.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace quarn::host {

bool HandleRecord::guardsIntact() const {
    // A released record has no bytes left to check.
    if (memory.size() < 2 * guardBytes) return true;
    const auto isGuard = [](unsigned char b) { return b == guardValue; };
    return std::all_of(memory.begin(), memory.begin() + guardBytes, isGuard) &&
           std::all_of(memory.end() - guardBytes, memory.end(), isGuard);
}

HandleRecord* HandleTable::create(A_HandleSize size, HandleKind kind, HandleOwner owner, PF_Cmd command) {
    std::vector<unsigned char> memory;
    try {
        // Size 10 takes 74 bytes: guards at 0 to 31 and 42 to 73, content between them.
        memory.assign(static_cast<std::size_t>(size) + 2 * HandleRecord::guardBytes, HandleRecord::guardValue);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    std::fill_n(memory.begin() + HandleRecord::guardBytes, static_cast<std::size_t>(size), HandleRecord::fillValue);
    HandleRecord& record = records_.emplace_back();
    record.memory = std::move(memory);
    record.content = record.memory.data() + HandleRecord::guardBytes;
    record.size = size;
    record.kind = kind;
    record.owner = owner;
    record.createdIn = command;
    // The key is the address of the record's own content field, so records must not move; growing
    // a deque at the back leaves them in place.
    byKey_[record.key()] = &record;
    return &record;
}

HandleRecord* HandleTable::find(const void* key) const {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

HandleRecord* HandleTable::findLive(const void* key, HandleKind kind) const {
    HandleRecord* record = find(key);
    return record && record->live && record->kind == kind ? record : nullptr;
}

void HandleTable::release(HandleRecord& record) {
    record.live = false;
    record.content = nullptr;
    record.memory.clear();
    record.memory.shrink_to_fit();
}

// A visit may release records but must not create any, as growing the deque invalidates the loop's
// iterators.
void HandleTable::forEachLive(const std::function<void(HandleRecord&)>& visit) {
    for (HandleRecord& record : records_)
        if (record.live) visit(record);
}

}  // namespace quarn::host
