#pragma once
#include "platform/hostapi/HostTypes.h"

// The host's suite broker: suites are acquired by name and version and released the same way.
using SPErr = A_long;
inline constexpr SPErr kSPNoError = 0;
inline constexpr SPErr kSPSuiteNotFoundError = PF_FourCharCode('S', '!', 'F', 'd');

struct SPBasicSuite {
    SPErr (*AcquireSuite)(const char* name, A_long version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, A_long version);
};

// Name and version of a suite record type; each suite header specialises it.
template <typename Suite>
struct PF_SuiteInfo;
