#pragma once
#include <cstdint>
#include <memory>

#include "tensor/TensorEnums.h"

namespace quarn {

class NodeOp;
struct CommandContext;
struct EffectArgs;

// The pieces of the noise vector that the generators take besides their content input. Each
// returns a node of a 1 x n fp32 tensor in order "bc".

// "Generated": sin((i·seed·2π/n + 2π·offset) mod 2π) for i = 0 to n - 1. The offset is in turns, so
// animating it over one turn returns to the starting vector and the generated images loop.
std::shared_ptr<NodeOp> generatedNoiseGraph(std::int32_t n, std::int32_t seed, float offsetTurns, DeviceType device);

// "Custom Layer": the summed colour channels of a layer, squeezed into one row of n values and
// stretched by their own extremes onto -1 to 1.
std::shared_ptr<NodeOp> layerNoiseGraph(std::shared_ptr<NodeOp> layer, std::int32_t n);

// The user's shaping of either base: base·scale·(multiplicator + 1) + addition.
std::shared_ptr<NodeOp> shapeNoiseGraph(std::shared_ptr<NodeOp> base, float scale, float multiplicator,
                                        float addition);

// The noise vector of one frame: "Generated" from the seed and offset, or the "Noise" layer
// ("Custom Layer", which without a chosen layer is refused with a message to the user), shaped
// by the caller's three values. Nodes are made on the frame's render device.
std::shared_ptr<NodeOp> buildNoiseGraph(CommandContext* context, EffectArgs& args, std::int32_t n, float scale,
                                        float multiplicator, float addition);

}  // namespace quarn
