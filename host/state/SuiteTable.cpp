#include "host/state/SuiteTable.h"

namespace quarn::host {

SuiteTable::SuiteTable(std::vector<SuiteEntry> entries, bool premiere) {
    for (SuiteEntry& entry : entries) {
        Key key{entry.name, entry.version};
        const bool available = !(premiere && entry.afterEffectsOnly);
        slots_.emplace(std::move(key), Slot{std::move(entry), available, 0});
    }
    // Map nodes do not move, so views of their names and pointers to their slots stay valid.
    for (auto& [key, slot] : slots_) byName_[key.first].push_back(&slot);
}

SuiteTable::Slot* SuiteTable::find(std::string_view name, A_long version) {
    const auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (Slot* slot : it->second)
        if (slot->entry.version == version) return slot;
    return nullptr;
}

void SuiteTable::setAvailable(std::string_view name, A_long version, bool available) {
    // A suite the host does not have is never served, offered or not.
    if (Slot* slot = find(name, version)) slot->available = available;
}

const void* SuiteTable::acquire(std::string_view name, A_long version) {
    Slot* slot = find(name, version);
    if (!slot || !slot->available) return nullptr;
    ++slot->outstanding;
    return slot->entry.table;
}

bool SuiteTable::release(std::string_view name, A_long version) {
    Slot* slot = find(name, version);
    if (!slot || slot->outstanding <= 0) return false;
    --slot->outstanding;
    return true;
}

std::vector<SuiteTable::Balance> SuiteTable::takeUnbalanced() {
    std::vector<Balance> unbalanced;
    for (auto& [key, slot] : slots_) {
        if (slot.outstanding != 0) unbalanced.push_back({key.first, key.second, slot.outstanding});
        slot.outstanding = 0;
    }
    return unbalanced;
}

}  // namespace quarn::host
