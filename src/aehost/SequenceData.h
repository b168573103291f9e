#pragma once
#include "aehost/CommandContext.h"
#include "aehost/QuarnPlugin.h"
#include "aehost/StepResult.h"

namespace quarn {

// The handles of the per-instance sequence data: allocated in the sizes the effect names,
// filled or converted by the effect, handed to the host or disposed. A new handle whose step
// fails is disposed, never handed over. The content is the effect's.

StepResult handleSequenceSetup(const QuarnPlugin& plugin, CommandContext* context);
StepResult handleSequenceResetup(const QuarnPlugin& plugin, CommandContext* context);
StepResult handleSequenceFlatten(const QuarnPlugin& plugin, CommandContext* context);
StepResult handleGetFlattenedSequenceData(const QuarnPlugin& plugin, CommandContext* context);
StepResult handleSequenceSetdown(const QuarnPlugin& plugin, CommandContext* context);

}  // namespace quarn
