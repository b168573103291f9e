#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/cli/RenderOptions.h"
#include "host/state/ParamStore.h"

namespace quarn::cli {

// The "Mode" popup of Velmora and its choices.
inline constexpr int modeParamId = 1036;
enum class Mode : A_long {
    generative = 1,
    neuralTransition = 2,
    frameInterpolation = 3,
    textToImage = 4
};

// Sets the "Mode" popup from a name or number; throws a usage error for one it does not take.
void applyMode(host::ParamStore& params, const std::string& mode);

// Sets each --param in order on the parameters the plug-in declared at Params Setup. A name
// stands for the one parameter of that name (any case) the current mode shows. Throws a usage
// error for an id the plug-in did not declare, a name that is not shown or is ambiguous, or a
// value the definition does not take; values set before it stay set.
void applyParamSettings(host::ParamStore& params, const std::vector<ParamSetting>& settings,
                        bool premiere);

// The choice the "Mode" popup holds now, and its name; nothing (empty) when the plug-in has no
// such popup.
std::optional<Mode> selectedMode(const host::ParamStore& params);
std::string selectedModeName(const host::ParamStore& params);

// The host index of the layer parameter with this id; a usage error when there is none.
PF_ParamIndex layerParamIndex(const host::ParamStore& params, int id);

}  // namespace quarn::cli
