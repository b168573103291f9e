#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/hostapi/HostTypes.h"

namespace quarn::host {

// One suite the host can serve.
struct SuiteEntry {
    std::string name;
    A_long version;
    const void* table;
    bool afterEffectsOnly;  // Premiere Pro does not offer it
};

// The suites by name and version, which of them are offered, and how often each was acquired
// and released in the current command.
class SuiteTable {
public:
    SuiteTable(std::vector<SuiteEntry> entries, bool premiere);

    void setAvailable(std::string_view name, A_long version, bool available);
    // Null when the suite does not exist or is not offered.
    const void* acquire(std::string_view name, A_long version);
    // False (and nothing counted) when it is not acquired at the moment.
    bool release(std::string_view name, A_long version);

    struct Balance {
        std::string name;
        A_long version;
        int outstanding;  // acquisitions minus releases
    };
    // Every suite still acquired, with how often; then starts afresh for the next command.
    std::vector<Balance> takeUnbalanced();

private:
    struct Slot {
        SuiteEntry entry;
        bool available = true;
        int outstanding = 0;  // in the current command
    };
    // Ordered by name, then version, so that the unbalanced suites are reported in that order.
    struct KeyOrder {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, A_long>(a.first, a.second) <
                   std::pair<std::string_view, A_long>(b.first, b.second);
        }
    };
    using Key = std::pair<std::string, A_long>;
    Slot* find(std::string_view name, A_long version);

    std::map<Key, Slot, KeyOrder> slots_;
    // The slots of each name, found by hashing a view of the plug-in's name: a plug-in acquires
    // and releases several suites for every parameter of every frame, and the names share long
    // prefixes, so an ordered lookup compared most of each name several times.
    std::unordered_map<std::string_view, std::vector<Slot*>> byName_;
};

}  // namespace quarn::host
