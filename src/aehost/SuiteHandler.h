#pragma once
#include <vector>

#include "platform/hostapi/BasicSuite.h"
#include "platform/hostapi/HostErrors.h"

namespace quarn {

// A suite that cannot be acquired is thrown as a plain PF_Err (exactly this type, so that the
// dispatcher's `catch (PF_Err)` sees it): 516 from the suite handler, 13 from a scoped
// acquisition.
[[noreturn]] void throwSuiteError(PF_Err code);

// Acquires each suite on its first use through the host's basic suite and releases every one
// it acquired when it is destroyed.
class SuiteHandler {
public:
    explicit SuiteHandler(const SPBasicSuite* basic) noexcept : basic_(basic) {}
    ~SuiteHandler();
    SuiteHandler(const SuiteHandler&) = delete;
    SuiteHandler& operator=(const SuiteHandler&) = delete;

    // The suite record; throws PF_Err 516 (PF_Err_BAD_CALLBACK_PARAM) when the host has none.
    template <typename Suite>
    const Suite& get() {
        return *static_cast<const Suite*>(acquire(PF_SuiteInfo<Suite>::name, PF_SuiteInfo<Suite>::version));
    }

    // By name and version: the suite's record, acquired once.
    const void* acquire(const char* name, A_long version);

private:
    struct Acquired {
        const char* name;
        A_long version;
        const void* suite;
    };

    const SPBasicSuite* basic_;
    std::vector<Acquired> acquired_;
};

}  // namespace quarn
