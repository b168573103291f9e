#include "aehost/SuiteHandler.h"

#include <cstring>

#include "common/Logging.h"

namespace quarn {

void throwSuiteError(PF_Err code) { throw code; }

SuiteHandler::~SuiteHandler() {
    for (auto it = acquired_.rbegin(); it != acquired_.rend(); ++it) basic_->ReleaseSuite(it->name, it->version);
}

const void* SuiteHandler::acquire(const char* name, A_long version) {
    for (const Acquired& entry : acquired_)
        if (entry.version == version && std::strcmp(entry.name, name) == 0) return entry.suite;
    const void* suite = nullptr;
    if (!basic_ || basic_->AcquireSuite(name, version, &suite) != kSPNoError || !suite) {
        logError("could not acquire suite {} version {}", name, version);
        throwSuiteError(PF_Err_BAD_CALLBACK_PARAM);
    }
    acquired_.push_back({name, version, suite});
    return suite;
}

}  // namespace quarn
