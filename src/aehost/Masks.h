#pragma once
#include <string>
#include <vector>

#include "aehost/CommandContext.h"
#include "aehost/SuiteHandler.h"
#include "platform/hostapi/AEGPSuites.h"

namespace quarn {

// One visible mask of the effect's layer.
struct MaskInfo {
    // One byte per UTF-16 unit of the host's name: its low 8 bits (ASCII names pass unchanged).
    std::string name;
    // At in_data's current time, in the host's unit (percent, 0 to 100).
    float opacity = 0.0f;
};

// The masks of the effect's layer whose opacity at the current time is above 0, in the host's
// order. A failing mask count gives an empty list; any other failing host call logs its code
// and throws. Every reference the host hands out is given back on every path.
std::vector<MaskInfo> collectMasks(CommandContext* context);

// Adds a mask named `name` to the effect's layer: visible, mode none, not roto-bezier, with a
// closed outline and the colour given. The suites are acquired through `suites` and stay
// acquired until the caller releases them.
void addLayerMask(const PF_InData* inData, SuiteHandler& suites, const std::u16string& name, const AEGP_ColorVal& color);

}  // namespace quarn
