#pragma once
#include <cstdint>

#include "aehost/CommandContext.h"
#include "aehost/PerfParamIdList.h"
#include "aehost/QuarnPlugin.h"
#include "aehost/StepResult.h"

namespace quarn {

// The framework's own parameter group "Backend & Performance", appended after the effect's
// parameters: declared in Params Setup, shown and hidden by the effect's Update Params UI, and
// read per frame into the run options and run flags of RenderArgs.

// Params Setup: the effect's parameters, then the group; num_params covers both.
StepResult handleParamsSetup(const QuarnPlugin& plugin, CommandContext* context);

// Adds the nine parameters after `index` (the last index so far), registering each id. Returns
// the host's code of the first add that fails; `index` is the last index added.
PF_Err addPerfParams(CommandContext* context, std::uint16_t& index, const PerfParamIdList& ids);

StepResult updatePerfParamsVisibility(CommandContext* context, const PerfParamIdList& ids, bool showSamples,
                                      bool showTiles);

// Shows or hides one parameter: in Premiere Pro through its UI flags, in After Effects through
// the HIDDEN flag of its stream. A failing host call leaves it as it was.
void setParamVisible(PF_InData* inData, PF_OutData* outData, PF_ParamDef** params, std::int16_t index, bool visible);

// Steps of the render-argument checkout (renderArgs set). The first parameter that cannot be
// read ends the step with the host's code.
StepResult checkoutPerfArgs(CommandContext* context, const PerfParamIdList& ids);
StepResult checkoutCommonArgs(CommandContext* context, const PerfParamIdList& ids);

}  // namespace quarn
