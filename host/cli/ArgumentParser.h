#pragma once
#include <string>
#include <variant>
#include <vector>

#include "host/cli/RenderOptions.h"

namespace quarn::cli {

struct HelpRequest {};
struct VersionRequest {};

// What the command line asks for: the help text, the version, a render or the parameter list.
using Command = std::variant<HelpRequest, VersionRequest, RenderOptions, ParamsOptions>;

// Parses the arguments after the program name: a command ("render" or "params") and its options
// ("--name value" or "--name=value"), or "--help" or "--version" anywhere. Throws a usage error
// that says what is wrong.
Command parseArguments(const std::vector<std::string>& args);

// Single pieces of the syntax, for the parser and its tests.
FrameSize parseFrameSize(const std::string& text);                                   // "WxH"
FrameSelection parseFrameRange(const std::string& text, FrameSelection::Unit unit);  // "A" or "A-B"
MaskSetting parseMask(const std::string& text);  // "TEXT[@OPACITY]"

}  // namespace quarn::cli
