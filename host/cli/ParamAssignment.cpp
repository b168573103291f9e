/*
 * Names a parameter's kind, describes its values and assigns one from text, each through the
 * ParamKindText found by the definition's param_type. A refused text becomes a usage error built
 * from the same kind object.
 */
#include "host/cli/ParamAssignment.h"

#include <fmt/format.h>

#include "host/cli/CliError.h"
#include "host/cli/ParamKindText.h"
#include "host/cli/ShortText.h"

namespace quarn::cli {

std::string paramKindName(const PF_ParamDef& def) {
    return paramKindText(def.param_type).name(def);
}

std::string describeAcceptedValues(const PF_ParamDef& def) {
    return paramKindText(def.param_type).accepted(def);
}

void assignParamValue(PF_ParamDef& def, std::string_view text) {
    const ParamKindText& kind = paramKindText(def.param_type);
    // The value is checked and stored in this one call.
    if (kind.read(def, text)) return;
    throw usageError(fmt::format("parameter {} (\"{}\", {}) takes {}, not \"{}\"{}", def.uu.id,
                                 def.name, kind.name(def), kind.accepted(def), shortText(text),
                                 kind.suggestion(def, text)));
}

}  // namespace quarn::cli
