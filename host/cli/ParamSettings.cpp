#include "host/cli/ParamSettings.h"

#include <fmt/format.h>

#include <stdexcept>

#include "host/cli/CliError.h"
#include "host/cli/ParamAssignment.h"
#include "host/cli/ParamUnits.h"

namespace quarn::cli {

namespace {

PF_ParamIndex indexOfId(const host::ParamStore& params, int id, const char* option) {
    if (const auto index = params.findById(id)) return *index;
    throw usageError(fmt::format("{}: the plug-in has no parameter with id {}", option, id));
}

// Hands the checked value to the host the way a user's edit reaches it.
void store(host::ParamStore& params, PF_ParamIndex index, const PF_ParamDef& def) {
    switch (def.param_type) {
        case PF_Param_SLIDER:
            params.setSlider(index, def.u.sd.value);
            break;
        case PF_Param_FLOAT_SLIDER:
            params.setFloat(index, def.u.fs_d.value);
            break;
        case PF_Param_CHECKBOX:
            params.setCheckbox(index, def.u.bd.value != 0);
            break;
        case PF_Param_POPUP:
            params.setPopup(index, def.u.pd.value);
            break;
        case PF_Param_ANGLE:
            params.setAngle(index, fixedToDegrees(def.u.ad.value));
            break;
        default:
            break;  // assignParamValue takes values for the kinds above only
    }
}

void apply(host::ParamStore& params, PF_ParamIndex index, const std::string& value) {
    PF_ParamDef def = params.def(index);
    assignParamValue(def, value);
    try {
        store(params, index, def);
    } catch (const std::logic_error& e) {
        throw usageError(fmt::format("parameter {} (\"{}\"): {}", def.uu.id, def.name, e.what()));
    }
}

}  // namespace

void applyParamSettings(host::ParamStore& params, const std::optional<std::string>& mode,
                        const std::vector<ParamSetting>& settings) {
    if (mode) {
        const auto index = params.findById(modeParamId);
        if (!index)
            throw usageError(
                fmt::format("--mode: the plug-in has no \"Mode\" parameter (id {})", modeParamId));
        apply(params, *index, *mode);
    }
    for (const auto& setting : settings)
        apply(params, indexOfId(params, setting.id, "--param"), setting.value);
}

std::string selectedModeName(const host::ParamStore& params) {
    const auto index = params.findById(modeParamId);
    if (!index) return {};
    const PF_ParamDef& def = params.def(*index);
    if (def.param_type != PF_Param_POPUP) return {};
    const auto choices = splitChoices(def.u.pd.u.namesptr);
    const A_long choice = def.u.pd.value;
    if (choice < 1 || choice > static_cast<A_long>(choices.size())) return {};
    return choices[static_cast<std::size_t>(choice - 1)];
}

PF_ParamIndex layerParamIndex(const host::ParamStore& params, int id) {
    const PF_ParamIndex index = indexOfId(params, id, "--layer");
    const PF_ParamDef& def = params.def(index);
    if (def.param_type != PF_Param_LAYER) {
        throw usageError(
            fmt::format("--layer: parameter {} (\"{}\", {}) is no layer; it takes {} with --param",
                        id, def.name, paramKindName(def), describeAcceptedValues(def)));
    }
    return index;
}

}  // namespace quarn::cli
