#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/ParamStore.h"
#include "host/cli/RenderOptions.h"

namespace quarn::cli {

// The "Mode" popup of Velmora.
inline constexpr int modeParamId = 1036;

// Sets the values of the command line on the parameters the plug-in declared at Params Setup:
// first the mode, then each --param in order. Throws a usage error for an id the plug-in did
// not declare or a value its definition does not take; values set before it stay set.
void applyParamSettings(host::ParamStore& params, const std::optional<std::string>& mode,
                        const std::vector<ParamSetting>& settings);

// The name of the choice the "Mode" popup holds now; empty when the plug-in has no such popup.
std::string selectedModeName(const host::ParamStore& params);

// The host index of the layer parameter with this id; a usage error when there is none.
PF_ParamIndex layerParamIndex(const host::ParamStore& params, int id);

}  // namespace quarn::cli
