/*
 * Resolves a parameter name typed on the command line to a host index and words the usage errors
 * for names that do not resolve. Lookup and error both go through paramsNamed with the same
 * NameRule, so they agree on which parameters match and which of them are shown. Visibility is
 * read from the store at each call, so an answer holds only for the parameter values of that
 * moment. The error functions return the error and leave the throwing to the caller.
 */
#include "host/cli/ParamNames.h"

#include <fmt/format.h>

#include "host/cli/ClosestName.h"
#include "host/cli/ParamAssignment.h"
#include "host/cli/ParamSettings.h"
#include "host/cli/ParamUnits.h"
#include "host/cli/ShortText.h"
#include "host/state/ParamKind.h"

namespace quarn::cli {

namespace {

bool anyParam(const PF_ParamDef&) { return true; }
bool takesValue(const PF_ParamDef& def) { return host::paramNumber(def).has_value(); }
bool isLayer(const PF_ParamDef& def) { return def.param_type == PF_Param_LAYER; }

// Matches split by visibility, each list in host index order. Only a shown one can resolve a name;
// the hidden ones serve the error messages.
struct Named {
    std::vector<PF_ParamIndex> shown;
    std::vector<PF_ParamIndex> hidden;
};

Named paramsNamed(const host::ParamStore& params, const std::string& name, bool premiere,
                  bool (*among)(const PF_ParamDef&)) {
    Named named;
    // Index 0 is the effect's own input layer, so the search starts after it.
    for (PF_ParamIndex index = 1; index < params.count(); ++index) {
        const PF_ParamDef& def = params.def(index);
        if (!among(def) || !equalIgnoringCase(def.name, name)) continue;
        (params.visible(index, premiere) ? named.shown : named.hidden).push_back(index);
    }
    return named;
}

// The names a mistyped one may have meant: those shown first, so that they win a tie.
std::vector<std::string> suggestible(const host::ParamStore& params, bool premiere,
                                     const NameRule& rule) {
    std::vector<std::string> shown, hidden;
    for (PF_ParamIndex index = 1; index < params.count(); ++index) {
        const PF_ParamDef& def = params.def(index);
        if (rule.suggested(def))
            (params.visible(index, premiere) ? shown : hidden).emplace_back(def.name);
    }
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    return shown;
}

}  // namespace

const NameRule paramNames{"--param", "parameter", "parameters", anyParam, takesValue};
const NameRule layerNames{"--layer", "layer", "layers", isLayer, isLayer};

std::optional<PF_ParamIndex> shownParamNamed(const host::ParamStore& params,
                                             const std::string& name, bool premiere,
                                             const NameRule& rule) {
    const Named named = paramsNamed(params, name, premiere, rule.named);
    // Hidden namesakes do not count: one shown and two hidden resolve to the shown one, while two
    // shown resolve to nothing.
    if (named.shown.size() == 1) return named.shown.front();
    return std::nullopt;
}

// Meant for a name that shownParamNamed has just failed to resolve under the same rule and values,
// so the shown matches here are none or several. The cases run from the closest match to none at
// all.
CliError unresolvedName(const host::ParamStore& params, const std::string& name, bool premiere,
                        const NameRule& rule) {
    const Named named = paramsNamed(params, name, premiere, rule.named);
    const std::string mode = selectedModeName(params);
    // With no mode name the phrase is empty and the messages simply leave it out.
    const std::string inMode = mode.empty() ? std::string() : fmt::format(" in {}", mode);
    if (named.shown.size() > 1) {
        return usageError(fmt::format(
            "{}: \"{}\" names {} {}{}: {}; give the id instead of the name", rule.option,
            shortText(name), named.shown.size(), rule.nouns, inMode, idList(params, named.shown)));
    }
    if (!named.hidden.empty()) {
        return usageError(fmt::format(
            "{}: no {} named \"{}\" is shown{} (hidden: {}); see velmora params", rule.option,
            rule.noun, shortText(name), inMode, idList(params, named.hidden)));
    }
    // For a --layer, a parameter of another kind by that name.
    const Named other = paramsNamed(params, name, premiere, anyParam);
    // Comparing the function pointers tells whether the rule already searched all parameters; for
    // --param the first search did, so this case is passed over. A shown parameter is preferred to
    // a hidden one.
    if (rule.named != anyParam && (!other.shown.empty() || !other.hidden.empty())) {
        return notALayer(
            params.def(other.shown.empty() ? other.hidden.front() : other.shown.front()));
    }
    return usageError(fmt::format("{}: the plug-in has no {} named \"{}\" (see velmora params){}",
                                  rule.option, rule.noun, shortText(name),
                                  didYouMean(name, suggestible(params, premiere, rule))));
}

CliError notALayer(const PF_ParamDef& def) {
    return usageError(
        fmt::format("--layer: parameter {} (\"{}\", {}) is no layer; it takes {} with --param",
                    def.uu.id, def.name, paramKindName(def), describeAcceptedValues(def)));
}

std::string idList(const host::ParamStore& params, const std::vector<PF_ParamIndex>& indices) {
    constexpr std::size_t shownIds = 6;
    std::string text;
    // Lists the ids, which the user can type, and not the host indices. Eight parameters give six
    // ids and then " and 2 more".
    for (std::size_t i = 0; i < indices.size() && i < shownIds; ++i)
        text += fmt::format("{}{}", i == 0 ? "" : ", ", params.def(indices[i]).uu.id);
    if (indices.size() > shownIds) text += fmt::format(" and {} more", indices.size() - shownIds);
    return text;
}

}  // namespace quarn::cli
