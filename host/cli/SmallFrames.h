#pragma once
#include <cstdio>
#include <string>

#include "host/state/Composition.h"

namespace quarn::cli {

// The build's own plug-in computes no frame under 64 pixels in width or height, in any mode: it
// shows the effect layer unchanged. Warns before such a render, naming the size; says nothing
// for another plug-in. (The renderer does not downsample: the layer's size is the frame's.)
void warnOfSmallFrames(const std::string& pluginPath, const host::EffectLayer& layer,
                       std::FILE* err);

}  // namespace quarn::cli
