/*
 * Loads the plug-in, records the declared value of each parameter as text, applies the mode and
 * settings if there are some, and prints a table of the chosen parameters. runParams picks the
 * rows and the heading, and paramTable lays them out. Rows hold host indices, and the defaults are
 * looked up by the same index, so both must come from the same store.
 */
#include "host/cli/ParamsListing.h"

#include <fmt/format.h>

#include <algorithm>

#include "BuildSettings.h"
#include "host/cli/CliError.h"
#include "host/cli/HostSession.h"
#include "host/cli/ParamAssignment.h"
#include "host/cli/ParamKindText.h"
#include "host/cli/ParamSettings.h"
#include "host/cli/PluginConsole.h"
#include "host/cli/PluginLocation.h"

namespace quarn::cli {

std::string valueText(const PF_ParamDef& def) { return paramKindText(def.param_type).shown(def); }

// Runs over the rows twice: first to find the widest text of each column, then to format the lines
// with those widths. Each index in rows must have an entry in defaults.
std::string paramTable(const host::ParamStore& params, const std::vector<PF_ParamIndex>& rows,
                       const std::vector<std::string>& defaults) {
    const auto nameOf = [&](PF_ParamIndex index) {
        const std::string name = params.def(index).name;
        return name.empty() ? std::string("-") : name;
    };
    // The starting widths are the lengths of the headings "name", "kind" and "default", so a
    // column is not narrower than its heading.
    std::size_t nameWidth = 4, kindWidth = 4, defaultWidth = 7;
    for (const PF_ParamIndex index : rows) {
        nameWidth = std::max(nameWidth, nameOf(index).size());
        kindWidth = std::max(kindWidth, paramKindName(params.def(index)).size());
        defaultWidth = std::max(defaultWidth, defaults[static_cast<std::size_t>(index)].size());
    }
    std::string table = fmt::format("{:>5}  {:<{}}  {:<{}}  {:<{}}  {}\n", "id", "name", nameWidth,
                                    "kind", kindWidth, "default", defaultWidth, "values");
    for (const PF_ParamIndex index : rows) {
        const PF_ParamDef& def = params.def(index);
        table +=
            fmt::format("{:>5}  {:<{}}  {:<{}}  {:<{}}  {}\n", def.uu.id, nameOf(index), nameWidth,
                        paramKindName(def), kindWidth, defaults[static_cast<std::size_t>(index)],
                        defaultWidth, describeAcceptedValues(def));
    }
    return table;
}

int runParams(const ParamsOptions& options) {
    const std::string pluginPath = locatePlugin(options.plugin.value_or(""));
    // Declared before the host, so it is destroyed after it: what the plug-in writes while the
    // host is torn down is still kept off standard output.
    const PluginConsole console(options.verbose);
    const auto host = loadPlugin(pluginPath, options.host, 8);
    host::ParamStore& params = host->composition().params();
    MessageEcho echo(*host, console.err());
    Session session(*host, echo, console.err());
    // The defaults are the values Params Setup declared, before a setting changes any.
    std::vector<std::string> defaults;
    // Starts at 0, unlike the rows below, so that a host index finds its default without an
    // offset.
    for (PF_ParamIndex index = 0; index < params.count(); ++index)
        defaults.push_back(valueText(params.def(index)));
    const bool premiere = options.host == HostKind::premiere;
    const bool shownOnly = options.mode || !options.params.empty();
    if (shownOnly) {
        applyParamSettings(params, options.mode, options.params, premiere,
                           [&] { session.updateParamsUI(); });
    }
    // Index 0 is the host's own input layer, no parameter of the plug-in.
    std::vector<PF_ParamIndex> rows;
    for (PF_ParamIndex index = 1; index < params.count(); ++index) {
        // Visibility is asked only after the settings were applied, because the mode decides what
        // is shown.
        if (!shownOnly || params.visible(index, premiere)) rows.push_back(index);
    }
    const std::string heading =
        shownOnly ? fmt::format("The parameters {} shows in {}:\n", build::pluginName,
                                selectedModeName(params))
                  : fmt::format("The parameters {} declares:\n", build::pluginName);
    // Nothing has been printed yet, so an exception from here leaves no table on standard output.
    session.finish();
    fmt::print(console.out(), "{}{}", heading, paramTable(params, rows, defaults));
    std::fflush(console.out());
    return exitSuccess;
}

}  // namespace quarn::cli
