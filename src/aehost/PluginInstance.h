#pragma once
#include "aehost/QuarnPlugin.h"

namespace quarn {

// The module's one static plug-in object. The framework cannot know the effect's class: the
// effect's module defines this function, returning its static instance.
QuarnPlugin& pluginInstance();

}  // namespace quarn
