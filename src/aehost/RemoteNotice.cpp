#include "aehost/RemoteNotice.h"

namespace quarn {

StepResult fetchRemoteNotice(CommandContext*) { return {}; }

}  // namespace quarn
