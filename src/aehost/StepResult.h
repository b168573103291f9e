#pragma once
#include <string>

#include "platform/hostapi/HostErrors.h"

namespace quarn {

// The result of every step of a host command and of the interface operations that report one.
// The host layer's steps leave the message empty.
struct StepResult {
    PF_Err err = PF_Err_NONE;
    std::string message;
};

}  // namespace quarn
