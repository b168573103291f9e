#pragma once
#include <string>

namespace quarn::cli {

// What the renderer knows of a failed render that the plug-in's message does not say: for the
// build's own plug-in, the model files (<key>.bin beside the module) missing from its folder,
// ("model file missing from FOLDER: KEY.bin"); empty for another plug-in or when none is
// missing.
std::string missingModelFiles(const std::string& pluginPath);

}  // namespace quarn::cli
