#pragma once
#include <string>
#include <vector>

#include "host/cli/RenderOptions.h"
#include "host/state/ParamStore.h"

namespace quarn::cli {

// A parameter's value in the user's units, as --param takes it and `velmora params` shows it:
// a popup's choice by name, a layer as "none" when it shows none, "-" for what has no value.
std::string valueText(const PF_ParamDef& def);

// The table `velmora params` prints: a heading, then one row per index, in order: id, name,
// kind, default (from `defaults`, by host index) and the values it takes.
std::string paramTable(const host::ParamStore& params, const std::vector<PF_ParamIndex>& rows,
                       const std::vector<std::string>& defaults);

// `velmora params`: loads the plug-in, runs its set-up and prints what its Params Setup
// declared; with a mode or settings, only what the plug-in shows once they are applied. Returns
// the exit code.
int runParams(const ParamsOptions& options);

}  // namespace quarn::cli
