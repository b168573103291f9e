#pragma once
#include "aehost/CommandContext.h"

namespace quarn {

// A parameter's value at in_data's current time: `def` is zeroed, checked out and, after a
// successful checkout, checked in again. Returns the checkout's host code; after a failure
// `def` stays all zero, so a value read from it is 0 (unchecked).
PF_Err readParamValue(CommandContext* context, PF_ParamIndex index, PF_ParamDef& def);

}  // namespace quarn
