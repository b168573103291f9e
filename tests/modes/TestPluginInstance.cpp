#include "aehost/PluginInstance.h"
#include "effect/Velmora.h"

namespace quarn {

// The host layer asks for the plug-in object (its CUDA probe result); these tests link the
// layer without the module that defines it.
QuarnPlugin& pluginInstance() {
    static Velmora velmora;
    return velmora;
}

}  // namespace quarn
