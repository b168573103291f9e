#pragma once
#include <string>

namespace quarn::cli {

// What the renderer knows of a failed render that the plug-in's message does not say: for the
// build's own plug-in, the model files (<key>.bin beside the module) that the plug-in cannot
// read from its folder: those missing ("model file missing from FOLDER: KEY.bin"), and what
// each of the others is instead of a model file (a named pipe, a device, a folder, a file too
// large). Empty for another plug-in or when every model file is a regular file it can read.
std::string modelFilesNote(const std::string& pluginPath);

}  // namespace quarn::cli
