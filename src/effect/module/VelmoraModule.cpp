#include "aehost/PluginInstance.h"
#include "effect/Velmora.h"

namespace quarn {
namespace {

// The module's one plug-in object. Not const: Global Setup records the CUDA probe in it.
Velmora velmora;

}  // namespace

QuarnPlugin& pluginInstance() { return velmora; }

}  // namespace quarn
