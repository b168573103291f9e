#pragma once
#include <string>
#include <string_view>

#include "platform/hostapi/Params.h"

namespace quarn::cli {

// The kind of a parameter as the user reads it ("popup", "percent slider", "angle", ...).
std::string paramKindName(const PF_ParamDef& def);

// What a value of this parameter looks like, in the user's units ("an integer from 1 to 100").
std::string describeAcceptedValues(const PF_ParamDef& def);

// Sets the value of `def` from a text in the parameter's own units: popups by 1-based number or
// choice name, integer sliders within their valid range, float sliders within theirs (percent
// sliders 0 to 100, an optional trailing '%'), angles in degrees (stored as 16.16 fixed point),
// checkboxes 0 or 1. A text that does not fit throws a usage error that names the parameter's
// id, kind and accepted values (and the popup choice it most likely meant); `def` is then
// unchanged.
void assignParamValue(PF_ParamDef& def, std::string_view text);

}  // namespace quarn::cli
