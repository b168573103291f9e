#pragma once
#include "aehost/SuiteHandler.h"
#include "platform/hostapi/InData.h"
#include "platform/hostapi/OutData.h"

namespace quarn {

// The text a failed scoped acquisition leaves for the user.
inline constexpr const char* suiteNotAcquiredMessage = "Not able to acquire AEFX Suite.";

// Acquires one suite for a scope and releases it at its end. When the host has none, writes
// "Not able to acquire AEFX Suite." into out_data's return_msg, sets
// PF_OutFlag_DISPLAY_ERROR_MESSAGE and throws PF_Err 13 (PF_Err_SUITE_NOT_ACQUIRED).
class ScopedSuiteAcquisition {
public:
    ScopedSuiteAcquisition(const PF_InData* inData, PF_OutData* outData, const char* name, A_long version);
    ~ScopedSuiteAcquisition();
    ScopedSuiteAcquisition(const ScopedSuiteAcquisition&) = delete;
    ScopedSuiteAcquisition& operator=(const ScopedSuiteAcquisition&) = delete;

    const void* suite() const { return suite_; }

private:
    const SPBasicSuite* basic_;
    const char* name_;
    A_long version_;
    const void* suite_ = nullptr;
};

template <typename Suite>
class ScopedSuite {
public:
    ScopedSuite(const PF_InData* inData, PF_OutData* outData)
        : acquisition_(inData, outData, PF_SuiteInfo<Suite>::name, PF_SuiteInfo<Suite>::version) {}

    const Suite* get() const { return static_cast<const Suite*>(acquisition_.suite()); }
    const Suite* operator->() const { return get(); }
    const Suite& operator*() const { return *get(); }

private:
    ScopedSuiteAcquisition acquisition_;
};

}  // namespace quarn
