/*
 * Ties a host suite to an object's lifetime: the constructor acquires it, the destructor releases
 * it by the same name and version. A failed acquisition leaves a message for the host and throws.
 */
#include "aehost/ScopedSuite.h"

#include <cstring>
#include <string>

namespace quarn {

namespace {

void leaveMessage(PF_OutData* outData) {
    if (!outData) return;
    // Strictly less, so the terminating zero that strcpy adds fits too.
    static_assert(std::char_traits<char>::length(suiteNotAcquiredMessage) < sizeof(PF_OutData::return_msg));
    std::strcpy(outData->return_msg, suiteNotAcquiredMessage);
    outData->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

}  // namespace

ScopedSuiteAcquisition::ScopedSuiteAcquisition(const PF_InData* inData, PF_OutData* outData, const char* name,
                                               A_long version)
    : basic_(inData ? inData->pica_basicP : nullptr), name_(name), version_(version) {
    if (!basic_ || basic_->AcquireSuite(name, version, &suite_) != kSPNoError || !suite_) {
        suite_ = nullptr;
        leaveMessage(outData);
        throwSuiteError(PF_Err_SUITE_NOT_ACQUIRED);
    }
}

// Needs no null test: a constructor that throws never leads here.
ScopedSuiteAcquisition::~ScopedSuiteAcquisition() { basic_->ReleaseSuite(name_, version_); }

}  // namespace quarn
