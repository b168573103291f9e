/*
 * Renders the image between two layers, either by copying one of them or by running the
 * interpolation model. renderFrameInterpolation checks out both layers, falls back to the input if
 * one is missing, and lets frameChoice decide from the timestep. Only the model path checks out
 * the output here, compares sizes and builds a graph, which is then evaluated into the result.
 */
#include "effect/FrameInterpolationPipeline.h"

#include <utility>
#include <vector>

#include "aehost/CheckoutNode.h"
#include "aehost/LayerPixels.h"
#include "aehost/RenderArgs.h"
#include "common/Exceptions.h"
#include "common/Logging.h"
#include "effect/EffectArgs.h"
#include "effect/ModelCatalogue.h"
#include "effect/PipelineResults.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/InferenceNode.h"
#include "graph/LayoutOps.h"
#include "graph/MakeNode.h"

namespace quarn {
namespace {

constexpr double firstEnd = 0.001;
constexpr double secondEnd = 0.99;

// The model needs two frames of one size, and its frame has layer "0"'s size, which has to
// cover the output.
constexpr const char* differentSizesMessage = "The layers \"0\" and \"1\" need to have the same size.";
constexpr const char* smallLayerMessage = "Layer \"0\" needs to be at least as large as the effect layer.";

// Equal layer sizes are tested first, so the second test need only look at layer 0. With a 1920 x
// 1080 output, two 1280 x 720 layers pass the first test and fail the second. A failure is logged
// and thrown as a message for the user.
void checkLayerSizes(const PF_EffectWorld& layer0, const PF_EffectWorld& layer1, const PF_EffectWorld& output) {
    const char* message = nullptr;
    if (layer0.width != layer1.width || layer0.height != layer1.height) {
        message = differentSizesMessage;
    } else if (layer0.width < output.width || layer0.height < output.height) {
        message = smallLayerMessage;
    }
    if (message) {
        logError("{}", message);
        throw MessageToUserException(message);
    }
}

}  // namespace

// Widening matters at the limits: 0.99f becomes about 0.99000001, which is above the double 0.99,
// so layer 1 is shown. 0.001f becomes slightly more than 0.001 and goes to the model.
FrameChoice frameChoice(float timestep) {
    const auto t = static_cast<double>(timestep);
    if (t < firstEnd) return FrameChoice::layer0;
    if (t > secondEnd) return FrameChoice::layer1;
    return FrameChoice::model;
}

std::shared_ptr<NodeOp> interpolationGraph(std::shared_ptr<NodeOp> a, std::shared_ptr<NodeOp> b, double t,
                                           const RunFlags& flags, const InferenceOptions& frameOptions) {
    // The model takes the timestep as a tensor, so a single one of shape 1 x 1 x 1 x 1 is
    // multiplied by t.
    auto timestep = makeNode<OnesOp>({std::vector<std::int64_t>{1, 1, 1, 1}, orderBchw, flags.device, typeFp32, colorRaw});
    timestep = makeNode<MulOp>({timestep, t});
    a = makeNode<ToColorOp>({std::move(a), colorRgb});
    b = makeNode<ToColorOp>({std::move(b), colorRgb});

    // Changes go into a copy, which leaves the frame's own options as they were.
    InferenceOptions options = frameOptions;
    options.runMode = runModePlain;
    options.padInputs[0] = true;
    options.padInputs[1] = true;
    options.outputOrder = orderBchw;
    options.outputColor = colorRgb;
    return InferenceNode(interpolationModel, {std::move(a), std::move(b), std::move(timestep)}, flags, options).make();
}

RenderResult renderFrameInterpolation(CommandContext* context, EffectArgs& args) {
    RenderArgs& frame = *context->renderArgs;
    checkoutLayerPixels(args.frameLayer0, context);
    checkoutLayerPixels(args.frameLayer1, context);
    if (!args.frameLayer0.world || !args.frameLayer1.world) {
        copyInputToOutput(context);
        return outputWorldResult(context);
    }
    switch (frameChoice(args.timestep)) {
        case FrameChoice::layer0:
            copyLayerToOutput(context, args.frameLayer0);
            return outputWorldResult(context);
        case FrameChoice::layer1:
            copyLayerToOutput(context, args.frameLayer1);
            return outputWorldResult(context);
        case FrameChoice::model: break;
    }
    // The size check reads the output world, so the checkout comes before it. Near either end this
    // point is not reached, and layers of different sizes raise no message there.
    checkoutOutput(context);
    checkLayerSizes(*args.frameLayer0.world, *args.frameLayer1.world, outputWorld(context));

    auto a = makeCheckoutNode(AECheckoutResultToTensorNodeOp(context, &args.frameLayer0));
    auto b = makeCheckoutNode(AECheckoutResultToTensorNodeOp(context, &args.frameLayer1));
    return evaluatedImage(context, interpolationGraph(std::move(a), std::move(b), static_cast<double>(args.timestep),
                                                      frame.runFlags, frame.options));
}

}  // namespace quarn
