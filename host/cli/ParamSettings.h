#pragma once
#include <functional>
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

// Sets the mode, then each --param in order (a later one wins), on the parameters the plug-in
// declared at Params Setup, and has the plug-in update what it shows (`updateUi`). A name stands
// for the one parameter of that name (any case) the plug-in shows once every setting is applied:
// the settings are applied, the plug-in updates what it shows, the names are resolved again
// and, where they now stand for other parameters, the settings are applied anew from the values
// before them, until the names stand for what they stood for. Throws a usage error for a mode
// or id the plug-in does not have, a name that is then not shown, shown more than once or
// unknown (with the closest name the plug-in has), or a value the definition does not take.
void applyParamSettings(host::ParamStore& params, const std::optional<std::string>& mode,
                        const std::vector<ParamSetting>& settings, bool premiere,
                        const std::function<void()>& updateUi);

// The choice the "Mode" popup holds now, and its name; nothing (empty) when the plug-in has no
// such popup.
std::optional<Mode> selectedMode(const host::ParamStore& params);
std::string selectedModeName(const host::ParamStore& params);

// The host index of the layer parameter a --layer names: by its id, or by its name as --param
// takes one, among the layer parameters shown now. A usage error when there is none.
PF_ParamIndex layerParamIndex(const host::ParamStore& params, const LayerSetting& layer,
                              bool premiere);

}  // namespace quarn::cli
