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

// The ids of the parameters; a long list is cut after a few.
std::string idList(const host::ParamStore& params, const std::vector<PF_ParamIndex>& indices) {
    constexpr std::size_t shownIds = 6;
    std::string text;
    for (std::size_t i = 0; i < indices.size() && i < shownIds; ++i)
        text += fmt::format("{}{}", i == 0 ? "" : ", ", params.def(indices[i]).uu.id);
    if (indices.size() > shownIds) text += fmt::format(" and {} more", indices.size() - shownIds);
    return text;
}

// The one parameter of that name the mode shows.
PF_ParamIndex indexOfName(const host::ParamStore& params, const std::string& name, bool premiere) {
    std::vector<PF_ParamIndex> shown;
    std::vector<PF_ParamIndex> hidden;
    for (PF_ParamIndex index = 1; index < params.count(); ++index) {
        if (!equalIgnoringCase(params.def(index).name, name)) continue;
        (params.visible(index, premiere) ? shown : hidden).push_back(index);
    }
    const std::string mode = selectedModeName(params);
    const std::string inMode = mode.empty() ? std::string() : fmt::format(" in {}", mode);
    if (shown.size() == 1) return shown.front();
    if (shown.size() > 1) {
        throw usageError(fmt::format(
            "--param: \"{}\" names {} parameters{}: {}; give the id instead of the name", name,
            shown.size(), inMode, idList(params, shown)));
    }
    if (!hidden.empty()) {
        throw usageError(fmt::format(
            "--param: no parameter named \"{}\" is shown{} (hidden: {}); see velmora params", name,
            inMode, idList(params, hidden)));
    }
    throw usageError(fmt::format(
        "--param: the plug-in has no parameter named \"{}\" (see velmora params)", name));
}

void apply(host::ParamStore& params, PF_ParamIndex index, const std::string& value) {
    PF_ParamDef def = params.def(index);
    assignParamValue(def, value);
    try {
        // The checked value reaches the host the way a user's edit does.
        params.setValue(index, def);
    } catch (const std::logic_error& e) {
        throw usageError(fmt::format("parameter {} (\"{}\"): {}", def.uu.id, def.name, e.what()));
    }
}

}  // namespace

void applyMode(host::ParamStore& params, const std::string& mode) {
    const auto index = params.findById(modeParamId);
    if (!index)
        throw usageError(
            fmt::format("--mode: the plug-in has no \"Mode\" parameter (id {})", modeParamId));
    apply(params, *index, mode);
}

void applyParamSettings(host::ParamStore& params, const std::vector<ParamSetting>& settings,
                        bool premiere) {
    for (const auto& setting : settings) {
        const PF_ParamIndex index = setting.name.empty()
                                        ? indexOfId(params, setting.id, "--param")
                                        : indexOfName(params, setting.name, premiere);
        apply(params, index, setting.value);
    }
}

std::optional<Mode> selectedMode(const host::ParamStore& params) {
    const auto index = params.findById(modeParamId);
    if (!index || params.def(*index).param_type != PF_Param_POPUP) return std::nullopt;
    return static_cast<Mode>(params.def(*index).u.pd.value);
}

std::string selectedModeName(const host::ParamStore& params) {
    const auto mode = selectedMode(params);
    if (!mode) return {};
    const PF_ParamDef& def = params.def(*params.findById(modeParamId));
    const auto choices = splitChoices(def.u.pd.u.namesptr);
    const auto choice = static_cast<A_long>(*mode);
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
