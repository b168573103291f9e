#pragma once
#include <cstdint>

#include "aehost/CommandContext.h"
#include "aehost/LayerCheckout.h"
#include "aehost/StepResult.h"

namespace quarn {

// The frame's input layer (the layer map's entry of offset 0), or null.
LayerCheckout* inputLayerCheckout(CommandContext* context);

// During a smart render, checks a smart checkout's pixels out once and keeps the world in it
// (null when the layer has no pixels). A cancel and an out-of-memory report of the host arrive
// as PFInterruptCancelException and PFOutOfMemoryException, any other host error as an
// exception after err lines.
void checkoutLayerPixels(LayerCheckout& checkout, CommandContext* context);

// checkoutLayerPixels, then whether the checkout has a world.
bool hasLayerPixels(CommandContext* context, LayerCheckout& checkout);

// The input's pixels and, when the context has none yet, the output world.
StepResult checkoutOutput(CommandContext* context);

// Copies a layer's pixels unchanged into the output world (the fallback of every failure and
// early out): the host's copy on the CPU, device to device for CUDA.
StepResult copyLayerToOutput(CommandContext* context, LayerCheckout& checkout);

// copyLayerToOutput of the input layer; without a frame record or an input layer nothing is
// copied.
StepResult copyInputToOutput(CommandContext* context);

// A layer parameter of the effect at a time: checkoutLayer with the id index * 100.
LayerCheckout checkoutLayerParam(CommandContext* context, PF_ParamIndex index, std::int32_t time, bool wholeLayer);

}  // namespace quarn
