#pragma once
#include <string>

#include "platform/hostapi/InData.h"

namespace quarn {

// The folder of the plug-in file (where the model files lie), without a trailing separator:
// the host's path of the module cut at its last path separator, the whole path when it has
// none. An empty or unreadable platform path gives an empty folder.
std::wstring pluginDirectory(const PF_InData* inData);

}  // namespace quarn
