#pragma once
#include <string>

#include "platform/hostapi/Commands.h"
#include "platform/hostapi/HostErrors.h"

namespace quarn::cli {

// A command's name as a host's user reads it ("Smart Render").
std::string commandName(PF_Cmd cmd);

// "code 516 (the plug-in reported a failure)".
std::string describeCode(PF_Err err);

}  // namespace quarn::cli
