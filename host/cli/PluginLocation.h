#pragma once
#include <string>

namespace quarn::cli {

// The module a render loads: the path given, or the build's own module found from this
// program's location (bin/velmora beside plugin/Velmora.quarnplugin). Throws a render error
// that says how to get one when there is no file there.
std::string locatePlugin(const std::string& requested);

// Whether a module is the build's own plug-in (Velmora.quarnplugin, by the build's plug-in name),
// whose model files and behaviour the renderer knows.
bool isBuildPlugin(const std::string& path);

}  // namespace quarn::cli
