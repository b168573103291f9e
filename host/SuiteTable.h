#pragma once
#include <map>
#include <string>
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

    void setAvailable(const std::string& name, A_long version, bool available);
    // Null when the suite does not exist or is not offered.
    const void* acquire(const std::string& name, A_long version);
    // False (and nothing counted) when it is not acquired at the moment.
    bool release(const std::string& name, A_long version);

    struct Balance {
        std::string name;
        A_long version;
        int outstanding;  // acquisitions minus releases
    };
    // Every suite still acquired, with how often; then starts afresh for the next command.
    std::vector<Balance> takeUnbalanced();

private:
    using Key = std::pair<std::string, A_long>;
    std::map<Key, SuiteEntry> entries_;
    std::map<Key, bool> available_;
    std::map<Key, int> outstanding_;
};

}  // namespace quarn::host
