#pragma once
#include <string>
#include <string_view>

#include "platform/hostapi/Params.h"

namespace quarn::cli {

// What one kind of parameter is in the renderer's words: its name, the values it takes, how a
// value typed on the command line is read and how a value is shown, all in the user's units. One
// object per kind the host knows (host/state/ParamKind.h), found by the same type number; a kind
// without a value keeps the defaults.
class ParamKindText {
public:
    ParamKindText() = default;
    virtual ~ParamKindText() = default;
    ParamKindText(const ParamKindText&) = delete;
    ParamKindText& operator=(const ParamKindText&) = delete;

    // The kind as the user reads it ("popup", "percent slider", "angle", ...).
    virtual std::string name(const PF_ParamDef& def) const = 0;
    // What a value of this parameter looks like ("an integer from 1 to 100").
    virtual std::string accepted(const PF_ParamDef&) const { return "no value"; }
    // Sets the value of `def` from the text; false, and `def` unchanged, when it does not fit.
    virtual bool read(PF_ParamDef&, std::string_view) const { return false; }
    // For a text read() refused: "; did you mean ...?" with the value it most likely meant (a
    // popup's choice), or nothing.
    virtual std::string suggestion(const PF_ParamDef&, std::string_view) const { return {}; }
    // The value as --param takes it and `velmora params` shows it.
    virtual std::string shown(const PF_ParamDef&) const { return "-"; }
};

// The text of the kind of this type; for a type the host does not know, one that names its
// number and takes no value.
const ParamKindText& paramKindText(PF_ParamType type);

}  // namespace quarn::cli
