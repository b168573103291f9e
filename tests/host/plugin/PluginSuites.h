/*
 * Holds a host suite for the length of a scope. The constructor acquires it by the name and
 * version that PF_SuiteInfo gives for the type, and the destructor releases that same pair unless
 * leak() was called.
 */
#pragma once
// The test plug-in's own suite acquisition (it uses no framework code).
#include "platform/hostapi/HostAPI.h"

namespace hosttest {

template <typename Suite>
class Acquired {
public:
    explicit Acquired(const PF_InData* in) : basic_(in->pica_basicP) {
        const void* table = nullptr;
        // A refused suite leaves suite_ null: test the object before using -> or *; the destructor
        // then releases nothing.
        if (basic_->AcquireSuite(PF_SuiteInfo<Suite>::name, PF_SuiteInfo<Suite>::version, &table) == kSPNoError)
            suite_ = static_cast<const Suite*>(table);
    }
    ~Acquired() {
        if (suite_ && !leak_) basic_->ReleaseSuite(PF_SuiteInfo<Suite>::name, PF_SuiteInfo<Suite>::version);
    }
    // A copy would release the same acquisition twice.
    Acquired(const Acquired&) = delete;
    Acquired& operator=(const Acquired&) = delete;

    explicit operator bool() const { return suite_ != nullptr; }
    const Suite* operator->() const { return suite_; }
    const Suite& operator*() const { return *suite_; }
    void leak() { leak_ = true; }

private:
    const SPBasicSuite* basic_;
    const Suite* suite_ = nullptr;
    bool leak_ = false;
};

}  // namespace hosttest
