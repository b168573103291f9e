#pragma once
#include <cstdint>
#include <memory>

#include "aehost/StepResult.h"
#include "platform/hostapi/SmartRender.h"
#include "tensor/TensorEnums.h"

namespace quarn {

class NodeOp;
struct CommandContext;
struct EffectArgs;

// "Scaling" as the snapshot holds it.
inline constexpr std::int32_t scalingInside = 0;   // letterboxed with transparent black
inline constexpr std::int32_t scalingOutside = 1;  // covers the output, cut centred
inline constexpr std::int32_t scalingFit = 2;      // stretched, aspect ratio not kept

// The resampling of "Interpolation" (0 Nearest, 1 Bilinear, 2 Bicubic); anything else is nearest.
InterpolationMode fitInterpolationMode(std::int32_t interpolation);

// Places a square generator image into a width x height output. `device` is the render
// device of the padding. Only Inside with a non-square output adds an alpha channel (argb).
std::shared_ptr<NodeOp> fitImageGraph(std::shared_ptr<NodeOp> image, std::int32_t width, std::int32_t height,
                                      std::int32_t scaling, std::int32_t interpolation, DeviceType device);

// The last step of the generator pipelines: the image placed into the frame's output world
// (checked out here) by the snapshot's "Scaling" and "Interpolation".
std::shared_ptr<NodeOp> fitToOutput(CommandContext* context, const EffectArgs& args, std::shared_ptr<NodeOp> image);

// Smart pre-render: the output covers the input layer's rectangles (and, for an effect that
// returns extra pixels, its whole maximum rectangle).
StepResult setOutputSize(const PF_CheckoutResult& input, PF_PreRenderExtra* extra, bool returnsExtraPixels);

}  // namespace quarn
