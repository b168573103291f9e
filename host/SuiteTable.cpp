/*
 * Serves suites by name and version and counts acquisitions until the next takeUnbalanced. acquire
 * needs both a known entry and its availability flag; release ignores the flag, so a suite
 * withdrawn after it was acquired can still be returned.
 */
#include "host/SuiteTable.h"

namespace quarn::host {

SuiteTable::SuiteTable(std::vector<SuiteEntry> entries, bool premiere) {
    for (SuiteEntry& entry : entries) {
        Key key{entry.name, entry.version};
        // key has to be used here, before the next line moves it away.
        available_[key] = !(premiere && entry.afterEffectsOnly);
        entries_.emplace(std::move(key), std::move(entry));
    }
}

void SuiteTable::setAvailable(const std::string& name, A_long version, bool available) {
    available_[{name, version}] = available;
}

const void* SuiteTable::acquire(const std::string& name, A_long version) {
    const Key key{name, version};
    const auto entry = entries_.find(key);
    const auto offered = available_.find(key);
    if (entry == entries_.end() || offered == available_.end() || !offered->second) return nullptr;
    ++outstanding_[key];
    return entry->second.table;
}

bool SuiteTable::release(const std::string& name, A_long version) {
    const Key key{name, version};
    if (entries_.find(key) == entries_.end()) return false;
    int& count = outstanding_[key];
    // The lookup above may add a count of 0, which takeUnbalanced skips.
    if (count <= 0) return false;
    --count;
    return true;
}

std::vector<SuiteTable::Balance> SuiteTable::takeUnbalanced() {
    std::vector<Balance> unbalanced;
    for (const auto& [key, count] : outstanding_)
        if (count != 0) unbalanced.push_back({key.first, key.second, count});
    // From here on, releasing a suite acquired earlier returns false until it is acquired again.
    outstanding_.clear();
    return unbalanced;
}

}  // namespace quarn::host
