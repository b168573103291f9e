#pragma once
#include <string>

namespace quarn::cli {

// The module a render loads: the path given, or the build's own module found from this
// program's location (bin/velmora beside plugin/Velmora.quarnplugin). Throws a render error
// that says how to get one when there is no file there.
std::string locatePlugin(const std::string& requested);

}  // namespace quarn::cli
