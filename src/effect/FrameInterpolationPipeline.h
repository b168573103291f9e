#pragma once
#include <memory>

#include "aehost/CommandContext.h"
#include "aehost/RenderResult.h"
#include "model/InferenceOptions.h"

namespace quarn {

class NodeOp;
struct EffectArgs;

// What a "Timestep Interpolation" value shows: near either end the layer itself, in between
// the model's frame. The value is compared as the f32 it is, widened to double.
enum class FrameChoice { layer0, model, layer1 };
FrameChoice frameChoice(float timestep);

// "if" on the two layers (any colour format; converted to rgb) at timestep t: an rgb image of
// layer a's size. Both are padded to the model's size multiple and the result cut back.
std::shared_ptr<NodeOp> interpolationGraph(std::shared_ptr<NodeOp> a, std::shared_ptr<NodeOp> b, double t,
                                           const RunFlags& flags, const InferenceOptions& frameOptions);

// The "Frame Interpolation" mode: the image between the layers "0" and "1". Without both
// layers the input is shown; near either end that layer is copied to the output.
RenderResult renderFrameInterpolation(CommandContext* context, EffectArgs& args);

}  // namespace quarn
