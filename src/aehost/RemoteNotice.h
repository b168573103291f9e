#pragma once
#include "aehost/CommandContext.h"
#include "aehost/StepResult.h"

namespace quarn {

// The last step of Global Setup: a notice for the users from the maker's endpoint. Not fetched
// yet: it does nothing and succeeds.
StepResult fetchRemoteNotice(CommandContext* context);

}  // namespace quarn
