/*
 * Prints at most one warning line per call, to the stream it is given, and changes nothing else.
 */
#include "host/cli/SmallFrames.h"

#include <fmt/format.h>

#include "BuildSettings.h"
#include "host/cli/PluginLocation.h"

namespace quarn::cli {

void warnOfSmallFrames(const std::string& pluginPath, const host::EffectLayer& layer,
                       std::FILE* err) {
    constexpr A_long smallestSide = 64;
    if (!isBuildPlugin(pluginPath)) return;
    // One short side is enough: 1920 x 63 warns, 64 x 64 does not.
    if (layer.width >= smallestSide && layer.height >= smallestSide) return;
    fmt::print(err,
               "velmora: warning: the frame is {} x {}, under {} pixels in width or height: {} "
               "renders no frame that small and shows the effect layer unchanged\n",
               layer.width, layer.height, smallestSide, build::pluginName);
}

}  // namespace quarn::cli
