#pragma once
#include "aehost/CommandContext.h"
#include "aehost/QuarnPlugin.h"
#include "aehost/StepResult.h"

namespace quarn {

// The process-wide start of the system: logging, the result cache and the model server, the
// CUDA probe, the version and flags for the host, the effect's own set-up, logging lowered to
// warn, the remote notice. Never fails towards the host.
PF_Err handleGlobalSetup(QuarnPlugin& plugin, CommandContext* context);

// Unloads every model and clears the result cache, then the effect's own step.
StepResult handleGlobalSetdown(const QuarnPlugin& plugin, CommandContext* context);

// Sets cudaAvailable when a tensor can be moved to CUDA.
void probeCuda(QuarnPlugin& plugin);

}  // namespace quarn
