#pragma once
#include <cstdint>

#include "aehost/CommandContext.h"
#include "aehost/RenderArgs.h"

namespace quarn {

// What a frame checked out of the host beyond its record, so that its end gives all of it
// back: the layer pixels of a smart render (also those of the layers the effect's EffectArgs
// holds, which the layer map does not know), and Premiere Pro's parameter checkouts with the
// heap copies of their worlds. Kept per frame record, for as long as the frame's command runs.

// Premiere Pro: keeps the checked-out parameter for its check-in and returns a heap copy of its
// world (null when it has no pixels), owned here until the frame's end.
PF_EffectWorld* keepParamCheckout(const RenderArgs* frame, const PF_ParamDef& param);

// A smart render checked these layer pixels out.
void notePixelCheckout(const RenderArgs* frame, std::int32_t checkoutId);

// Gives back everything the frame kept here: the pixel checkouts that the layer map does not
// hold are checked in through `smart` (the map's own are checked in by the caller; without
// smart-render callbacks nothing is checked in), the parameter checkouts are checked in and
// their world copies freed. Check-in results are not examined.
void releaseFrameCheckouts(const PF_InData* inData, const PF_SmartRenderCallbacks* smart, const RenderArgs* frame);

}  // namespace quarn
