/*
 * Blends several input layers in the latent space of an encoder-decoder model. Layer influences
 * are first turned into shares of 1, and the simple cases (no pixels, one dominant layer, no
 * weight) return early with a copy or the output world as it is. Otherwise each weighted layer is
 * encoded at two sizes, and the largest share decides how far the fine blend replaces the coarse
 * one. The graph functions only link nodes; evaluatedImage runs them at the end, so sizes and
 * factors are checked before anything is built.
 */
#include "effect/NeuralTransitionPipeline.h"

#include <algorithm>
#include <utility>

#include "aehost/CheckoutNode.h"
#include "aehost/LayerPixels.h"
#include "aehost/RenderArgs.h"
#include "common/Exceptions.h"
#include "common/LogFormatters.h"
#include "common/Logging.h"
#include "effect/EffectArgs.h"
#include "effect/JitteredRunOptions.h"
#include "effect/ModelCatalogue.h"
#include "effect/PipelineResults.h"
#include "effect/Superresolution.h"
#include "effect/WorkingSizes.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/InferenceNode.h"
#include "graph/LayoutOps.h"
#include "graph/MakeNode.h"

namespace quarn {
namespace {

constexpr const char* layerSizeMessage = "All input layers need to have the same size as the effect layer.";
constexpr const char* aspectMessage =
    "Neural Transition needs an effect layer whose width and height differ by a factor of 8 at most.";

// A layer above this share of the total weight is shown as it is.
constexpr double wholeShare = 0.999;

// Rounds down twice, first to whole pixels and then to a multiple of encoderCell: 1080 at a factor
// of 64/1920 gives 36 and then 32. A side shorter than one cell ends at 0, which the caller has to
// refuse.
std::int32_t scaledSide(std::int32_t side, float factor) {
    const auto scaled = static_cast<std::int32_t>(static_cast<float>(side) * factor);
    return scaled - scaled % encoderCell;
}

std::shared_ptr<NodeOp> resized(std::shared_ptr<NodeOp> image, std::int32_t height, std::int32_t width,
                                InterpolationMode mode) {
    return makeNode<Interpolate2DOp>({std::move(image), height, width, mode, false, true});
}

std::shared_ptr<NodeOp> runEncdec(std::shared_ptr<NodeOp> input, std::shared_ptr<NodeOp> flag, const RunFlags& flags,
                                  const InferenceOptions& options) {
    return InferenceNode(encoderDecoderModel, {std::move(input), std::move(flag)}, flags, options).make();
}

// One model serves both directions and is steered by a one-element bool tensor: ones to encode,
// zeros to decode.
std::shared_ptr<NodeOp> encdecFlag(bool encode, DeviceType device) {
    std::vector<OpArgument> args{std::vector<std::int64_t>{1}, orderC, device, typeBool, colorRaw};
    return encode ? makeNode<OnesOp>(std::move(args)) : makeNode<ZerosOp>(std::move(args));
}

// The grey noise image whose latent adds detail to the coarse blend: the same on every frame.
std::shared_ptr<NodeOp> detailNoiseLatent(const std::shared_ptr<NodeOp>& like, float amount, const RunFlags& flags,
                                          const InferenceOptions& frameOptions) {
    // Height and width come from `like`, so the noise latent matches the size of the latent it is
    // added to.
    auto noise = makeNode<RandOp>({std::vector<std::int64_t>{1, 1, like->height(), like->width()}, like->order(),
                                   like->device(), typeFp32, colorRaw, std::int32_t{0}});
    // Repeating the single channel three times keeps the noise grey and gives the encoder an rgb
    // image.
    noise = makeNode<RepeatOp>({noise, std::vector<std::int64_t>{1, 3, 1, 1}, colorRgb});
    return makeNode<MulOp>({encodeLayerGraph(noise, flags, frameOptions), amount});
}

}  // namespace

// Both factors come from the longer side, so the aspect ratio changes only through the rounding:
// 1920 x 1080 gives 64 x 32 and 512 x 288.
TransitionSizes transitionSizes(std::int32_t width, std::int32_t height) {
    const std::int32_t longer = std::max(width, height);
    const auto f64 = static_cast<float>(static_cast<double>(coarseBlendSide) / longer);
    const auto f512 = static_cast<float>(static_cast<double>(fineBlendSide) / longer);
    return {scaledSide(width, f64), scaledSide(height, f64), scaledSide(width, f512), scaledSide(height, f512)};
}

void normaliseFactors(std::vector<float>& factors) {
    float sum = 0.0f;
    for (float f : factors) sum += f;
    // Without this return, influences that are all 0 would be divided 0 by 0 and become NaN.
    if (sum == 0.0f) return;
    for (float& f : factors) f /= sum;
}

// Depends on the largest factor alone. The clamp to 0.5 keeps the square from rising again for
// smaller values. Shares of 0.75 and 0.25 give (2 · 0.75 - 1)² = 0.25: a quarter of the fine blend
// and three quarters of the coarse one.
double mixingWeight(const std::vector<float>& factors) {
    float largest = 0.0f;
    for (float f : factors) largest = std::max(largest, f);
    const double t = std::clamp(static_cast<double>(largest), 0.5, 1.0);
    return (2.0 * t - 1.0) * (2.0 * t - 1.0);
}

std::shared_ptr<NodeOp> encodeLayerGraph(std::shared_ptr<NodeOp> image, const RunFlags& flags,
                                         const InferenceOptions& frameOptions) {
    auto flag = encdecFlag(true, flags.device);
    auto x = makeNode<ToColorOp>({std::move(image), colorRgb});
    // Moves [0, 1] to the [-1, 1] the model works in. decodeLatentGraph reverses it with (y + 1) ·
    // 0.5, so the two must change together.
    x = makeNode<MulOp>({x, 2.0});
    x = makeNode<AddOp>({x, -1.0});
    return runEncdec(std::move(x), std::move(flag), flags, jitteredRunOptions(frameOptions, runModePlain, colorRaw));
}

std::shared_ptr<NodeOp> decodeLatentGraph(std::shared_ptr<NodeOp> latent, const RunFlags& flags,
                                          const InferenceOptions& frameOptions) {
    auto flag = encdecFlag(false, flags.device);
    auto y = runEncdec(std::move(latent), std::move(flag), flags, jitteredRunOptions(frameOptions, runModePlain, colorRgb));
    return makeNode<MulOp>({makeNode<AddOp>({y, 1.0}), 0.5});
}

// Needs at least one layer, since both sums stay null until the first is added. The factors must
// already be normalised: they scale the latents directly and also feed mixingWeight.
std::shared_ptr<NodeOp> transitionGraph(const std::vector<TransitionLayer>& layers, const TransitionSettings& settings,
                                        const RunFlags& flags, const InferenceOptions& frameOptions) {
    const TransitionSizes& s = settings.sizes;
    std::shared_ptr<NodeOp> coarse;
    std::shared_ptr<NodeOp> fine;
    std::vector<float> factors;
    for (const TransitionLayer& layer : layers) {
        auto big = resized(layer.image, s.h512, s.w512, interpBilinear);
        auto small = resized(layer.image, s.h64, s.w64, interpBilinear);
        auto e512 = encodeLayerGraph(std::move(big), flags, frameOptions);
        auto e64 = encodeLayerGraph(std::move(small), flags, frameOptions);
        logDebug("encode layer {} with world {}", layer.input, layer.world);
        auto weighted64 = makeNode<MulOp>({e64, layer.factor});
        auto weighted512 = makeNode<MulOp>({e512, layer.factor});
        coarse = coarse ? makeNode<AddOp>({coarse, weighted64}) : weighted64;
        fine = fine ? makeNode<AddOp>({fine, weighted512}) : weighted512;
        factors.push_back(layer.factor);
    }
    const double w = mixingWeight(factors);

    auto c = decodeLatentGraph(coarse, flags, frameOptions);
    // The enlargement is done on the decoded image, not on the latent. Encoding it again at the
    // fine size gives a latent that can be added to `fine`; nearest keeps the coarse pixels
    // visible as blocks.
    c = resized(c, s.h512, s.w512, settings.blocky ? interpNearest : interpBicubic);
    auto mixed = encodeLayerGraph(c, flags, frameOptions);
    if (settings.latentDetailNoise > 0.0f) {
        mixed = makeNode<AddOp>({mixed, detailNoiseLatent(c, settings.latentDetailNoise, flags, frameOptions)});
    }
    logTrace("{} {}", mixed->sizes(), fine->sizes());
    // The two weights sum to 1. The detail noise is already part of `mixed`, so it fades together
    // with the coarse blend as one layer takes over.
    fine = makeNode<MulOp>({fine, w});
    mixed = makeNode<MulOp>({mixed, 1.0 - w});
    mixed = makeNode<AddOp>({mixed, fine});

    auto image = decodeLatentGraph(mixed, flags, frameOptions);
    if (settings.superresolution) image = superresolution(image, flags, frameOptions).make();
    return resized(image, settings.height, settings.width, interpBilinear);
}

RenderResult renderNeuralTransition(CommandContext* context, EffectArgs& args) {
    RenderArgs& frame = *context->renderArgs;
    // Has to come before the early returns, because outputWorldResult fails without an output
    // world.
    checkoutOutput(context);
    if (!hasLayerPixels(context, args.layerInputs[0].layer)) {
        logDebug("empty");
        return outputWorldResult(context);
    }
    const PF_EffectWorld& output = outputWorld(context);

    // The pixels are checked out on the entries themselves, so the checkout nodes below find
    // them there instead of asking the host a second time.
    const std::int32_t count = std::clamp(args.numLayers, 0, maxInputs);
    // Indexed like args.layerInputs: a layer without pixels keeps its place with factor 0, which
    // takes it out of both the sum and the blend.
    std::vector<float> factors(static_cast<std::size_t>(count), 0.0f);
    for (std::int32_t i = 0; i < count; ++i) {
        LayerInput& input = args.layerInputs[i];
        if (!hasLayerPixels(context, input.layer)) continue;
        if (input.layer.world->width != output.width || input.layer.world->height != output.height) {
            logError("{}", layerSizeMessage);
            throw MessageToUserException(layerSizeMessage);
        }
        factors[i] = input.influence;
    }
    normaliseFactors(factors);

    bool anyWeight = false;
    // Tested after normalising, so influences of 100 and 0 become 1 and 0 and the first layer is
    // copied without running a model.
    for (std::int32_t i = 0; i < count; ++i) {
        logDebug("low fac {}: {}", i, factors[i]);
        if (static_cast<double>(factors[i]) > wholeShare) {
            copyLayerToOutput(context, args.layerInputs[i].layer);
            return outputWorldResult(context);
        }
        anyWeight = anyWeight || factors[i] > 0.0f;
    }
    if (!anyWeight) {
        logInfo("all facs are zero");
        copyInputToOutput(context);
        return outputWorldResult(context);
    }

    TransitionSettings settings;
    settings.sizes = transitionSizes(output.width, output.height);
    const TransitionSizes& s = settings.sizes;
    // A very long layer loses its shorter side: 1000 x 100 scales to 64 x 6, and 6 rounds down to
    // 0.
    if (s.w64 <= 0 || s.h64 <= 0 || s.w512 <= 0 || s.h512 <= 0) {
        logError("{}", aspectMessage);
        throw MessageToUserException(aspectMessage);
    }
    settings.width = output.width;
    settings.height = output.height;
    settings.blocky = args.blocky == 1;
    settings.latentDetailNoise = args.latentDetailNoise;
    settings.superresolution = args.superresolution;

    std::vector<TransitionLayer> layers;
    for (std::int32_t i = 0; i < count; ++i) {
        // Layers without weight would add nothing to either sum, so they are spared their two
        // encoder runs.
        if (!(factors[i] > 0.0f)) continue;
        LayerCheckout& layer = args.layerInputs[i].layer;
        layers.push_back({makeCheckoutNode(AECheckoutResultToTensorNodeOp(context, &layer)), factors[i], i,
                          layer.world});
    }
    return evaluatedImage(context, transitionGraph(layers, settings, frame.runFlags, frame.options));
}

}  // namespace quarn
