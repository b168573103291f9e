#include "host/cli/ParamSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "host/cli/CliError.h"
#include "host/cli/ParamAssignment.h"
#include "host/cli/ParamNames.h"
#include "host/cli/ParamUnits.h"
#include "host/cli/ShortText.h"

namespace quarn::cli {

namespace {

CliError noSuchId(const char* option, int id) {
    return usageError(fmt::format("{}: the plug-in has no parameter with id {}", option, id));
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

// The parameter each --param stands for: an id's at once, a name's where the plug-in shows one
// parameter of that name.
using Resolution = std::vector<std::optional<PF_ParamIndex>>;

Resolution resolve(const host::ParamStore& params, const std::vector<ParamSetting>& settings,
                   bool premiere) {
    Resolution resolution;
    for (const auto& setting : settings) {
        resolution.push_back(setting.name.empty()
                                 ? params.findById(setting.id)
                                 : shownParamNamed(params, setting.name, premiere, paramNames));
    }
    return resolution;
}

// One application of the settings: the mode, then each --param whose parameter is known, from
// the values before any setting. Returns each --param's refusal of its value.
class SettingsRound {
public:
    explicit SettingsRound(host::ParamStore& params) : params_(params) {
        for (PF_ParamIndex index = 0; index < params.count(); ++index)
            before_.push_back(params.def(index));
    }

    std::vector<std::optional<CliError>> apply(const std::optional<std::string>& mode,
                                               const std::vector<ParamSetting>& settings,
                                               const Resolution& resolution) {
        for (const PF_ParamIndex index : changed_)
            params_.restoreValue(index, before_[static_cast<std::size_t>(index)]);
        changed_.clear();
        if (mode) {
            const auto index = params_.findById(modeParamId);
            if (!index) {
                throw usageError(fmt::format(
                    "--mode: the plug-in has no \"Mode\" parameter (id {})", modeParamId));
            }
            set(*index, *mode);
        }
        std::vector<std::optional<CliError>> refusals(settings.size());
        for (std::size_t i = 0; i < settings.size(); ++i) {
            if (!resolution[i]) continue;
            try {
                set(*resolution[i], settings[i].value);
            } catch (const CliError& e) {
                refusals[i] = e;
            }
        }
        return refusals;
    }

private:
    void set(PF_ParamIndex index, const std::string& value) {
        cli::apply(params_, index, value);
        changed_.push_back(index);
    }

    host::ParamStore& params_;
    std::vector<PF_ParamDef> before_;     // by host index
    std::vector<PF_ParamIndex> changed_;  // by the last round
};

std::string standsFor(const host::ParamStore& params, const std::optional<PF_ParamIndex>& index) {
    return index ? std::to_string(params.def(*index).uu.id) : std::string("none");
}

}  // namespace

void applyParamSettings(host::ParamStore& params, const std::optional<std::string>& mode,
                        const std::vector<ParamSetting>& settings, bool premiere,
                        const std::function<void()>& updateUi) {
    SettingsRound round(params);
    // The first round sets the mode alone; each round after it what the names stood for after
    // the one before. What the plug-in shows depends on values alone, so a resolution seen
    // before comes back in a cycle; the rounds are bounded all the same.
    Resolution resolution(settings.size());
    std::vector<Resolution> seen;
    const std::size_t mostRounds = 2 * settings.size() + 2;
    for (std::size_t rounds = 1;; ++rounds) {
        const auto refusals = round.apply(mode, settings, resolution);
        updateUi();
        Resolution next = resolve(params, settings, premiere);
        if (next == resolution) {
            for (std::size_t i = 0; i < settings.size(); ++i) {
                const ParamSetting& setting = settings[i];
                if (!resolution[i]) {
                    throw setting.name.empty()
                        ? noSuchId("--param", setting.id)
                        : unresolvedName(params, setting.name, premiere, paramNames);
                }
                if (refusals[i]) throw *refusals[i];
            }
            return;
        }
        if (rounds == mostRounds || std::find(seen.begin(), seen.end(), next) != seen.end()) {
            // A name whose parameter's value changes what it stands for.
            std::size_t i = 0;
            while (next[i] == resolution[i]) ++i;
            throw usageError(fmt::format(
                "--param: \"{}\" stands for {} and {} by turns, as each changes what the plug-in "
                "shows; give the id instead of the name",
                shortText(settings[i].name), standsFor(params, next[i]),
                standsFor(params, resolution[i])));
        }
        seen.push_back(resolution);
        resolution = std::move(next);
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

PF_ParamIndex layerParamIndex(const host::ParamStore& params, const LayerSetting& layer,
                              bool premiere) {
    if (!layer.name.empty()) {
        if (const auto index = shownParamNamed(params, layer.name, premiere, layerNames))
            return *index;
        throw unresolvedName(params, layer.name, premiere, layerNames);
    }
    const auto index = params.findById(layer.id);
    if (!index) throw noSuchId("--layer", layer.id);
    if (params.def(*index).param_type != PF_Param_LAYER) throw notALayer(params.def(*index));
    return *index;
}

}  // namespace quarn::cli
