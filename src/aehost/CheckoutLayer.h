#pragma once
#include <cstdint>

#include "aehost/CommandContext.h"
#include "aehost/LayerCheckout.h"

namespace quarn {

// The time of the input at `offset` time steps from the current time; with clip, kept inside
// the effect's layer (from its start to start + duration, both included).
std::int32_t requestedTime(const PF_InData* inData, std::int32_t offset, bool clip);

// Checks a layer parameter out at a time. After Effects: a smart checkout through the
// pre-render callbacks (pixels come in the render), over the whole layer when `wholeLayer`
// (the output then returns extra pixels). Premiere Pro: a parameter checkout whose world the
// frame keeps until its end. A host error logs "error during checkout" and throws.
LayerCheckout checkoutLayer(CommandContext* context, PF_ParamIndex index, std::int32_t checkoutId, std::int32_t time,
                            PF_PreRenderExtra* extra, bool wholeLayer);

}  // namespace quarn
