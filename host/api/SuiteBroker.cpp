// The basic suite: acquisition and release of suites by name and version, counted per command.
#include "host/api/CallbackGuard.h"
#include "host/api/ServedCalls.h"

namespace quarn::host {

namespace {

SPErr acquireSuite(const char* name, A_long version, const void** suite) {
    // Cleared before anything can fail, so a caller that ignores the error finds null and not a
    // stale table. The null check on the pointer itself follows inside the lambda.
    if (suite) *suite = nullptr;
    return withActiveHost("AcquireSuite", kSPSuiteNotFoundError, [&](HostState& s) -> SPErr {
        if (missing(s, name, "AcquireSuite", "a name") || missing(s, suite, "AcquireSuite", "a suite pointer"))
            return kSPSuiteNotFoundError;
        // A null table means that the name and version are not available; this is a plain refusal
        // and records no breach.
        const void* table = s.suites.acquire(name, version);
        if (!table) return kSPSuiteNotFoundError;
        *suite = table;
        return kSPNoError;
    });
}

SPErr releaseSuite(const char* name, A_long version) {
    return withActiveHost("ReleaseSuite", kSPSuiteNotFoundError, [&](HostState& s) -> SPErr {
        if (missing(s, name, "ReleaseSuite", "a name")) return kSPSuiteNotFoundError;
        // Name and version must match an acquisition that is still open; a release beyond that is
        // recorded as a breach.
        if (s.suites.release(name, version)) return kSPNoError;
        s.breach(BreachKind::suiteOverReleased,
                 "\"" + std::string(name) + "\" version " + std::to_string(version) + " released while not acquired");
        return kSPSuiteNotFoundError;
    });
}

}  // namespace

SPBasicSuite* basicSuite() {
    static SPBasicSuite suite{acquireSuite, releaseSuite};
    return &suite;
}

}  // namespace quarn::host
