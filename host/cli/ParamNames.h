#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/cli/CliError.h"
#include "host/state/ParamStore.h"

// What a parameter's name on the command line stands for.
namespace quarn::cli {

// How an option looks names up: among which parameters, and what it calls them.
struct NameRule {
    const char* option;                     // "--param"
    const char* noun;                       // "parameter"
    const char* nouns;                      // "parameters"
    bool (*named)(const PF_ParamDef&);      // the parameters a name may stand for
    bool (*suggested)(const PF_ParamDef&);  // those whose names a mistyped name may have meant
};

// --param: any parameter (those that take no value refuse one), names of those with values
// suggested; --layer: the layer parameters.
extern const NameRule paramNames;
extern const NameRule layerNames;

// The one parameter of that name (any case) the plug-in shows now; nothing when it shows none
// or more than one.
std::optional<PF_ParamIndex> shownParamNamed(const host::ParamStore& params,
                                             const std::string& name, bool premiere,
                                             const NameRule& rule);

// The usage error of a name that stands for no one parameter now: the ids of those of that name
// shown, or of those hidden, or the closest name the plug-in has.
CliError unresolvedName(const host::ParamStore& params, const std::string& name, bool premiere,
                        const NameRule& rule);

// "--layer: parameter 1032 ("Noise Seed", slider) is no layer; it takes ... with --param".
CliError notALayer(const PF_ParamDef& def);

// The ids of the parameters; a long list is cut after a few.
std::string idList(const host::ParamStore& params, const std::vector<PF_ParamIndex>& indices);

}  // namespace quarn::cli
