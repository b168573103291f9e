#pragma once
#include <string>

#include "aehost/CommandContext.h"
#include "aehost/StepResult.h"

namespace quarn {

// The last step of Global Setup: asks the maker's statistics endpoint (a setting of the build)
// whether there is a notice for the users and shows it. Nothing depends on the answer: a build
// without an endpoint, a missing network or a failing endpoint only means no notice.
StepResult fetchRemoteNotice(CommandContext* context);

// The same against the endpoint at `baseAddress` (scheme and host, no trailing '/').
StepResult fetchRemoteNoticeFrom(CommandContext* context, const std::string& baseAddress);

}  // namespace quarn
