#include "aehost/UpdateParamsUI.h"

#include "aehost/Steps.h"

namespace quarn {

StepResult handleUpdateParamsUI(const QuarnPlugin& plugin, CommandContext* context) {
    return runStep("user args", [&] { return plugin.updateParamsUI(context); });
}

}  // namespace quarn
