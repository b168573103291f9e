#pragma once
#include "aehost/CommandContext.h"
#include "aehost/QuarnPlugin.h"
#include "aehost/StepResult.h"

namespace quarn {

// Update Parameter UI: the effect's updateParamsUI as the step "user args".
StepResult handleUpdateParamsUI(const QuarnPlugin& plugin, CommandContext* context);

}  // namespace quarn
