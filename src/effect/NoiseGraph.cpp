/*
 * Builds the noise vector as a graph in two stages: a base of n values, from a sine or from a
 * layer's pixels, and then the same scaling and shift for either. buildNoiseGraph picks the base
 * and is the one function here that touches the host's layer data.
 */
#include "effect/NoiseGraph.h"

#include <utility>

#include "aehost/CheckoutNode.h"
#include "aehost/CommandContext.h"
#include "aehost/LayerPixels.h"
#include "aehost/RenderArgs.h"
#include "common/Exceptions.h"
#include "common/Logging.h"
#include "effect/EffectArgs.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/LayoutOps.h"
#include "graph/MakeNode.h"

namespace quarn {
namespace {

constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;

constexpr const char* noNoiseLayerMessage =
    "\"Noise Type\" is \"Custom Layer\" but no \"Noise\" layer is chosen. Choose a layer or use \"Generated\" noise.";

}  // namespace

// With n = 4, seed 1 and offset 0 the angles are 0, π/2, π and 3π/2, so the vector is 0, 1, 0, -1;
// an offset of 0.25 turns it into 1, 0, -1, 0. Seeds that differ by n give the same vector up to
// rounding, as each angle then moves by whole turns.
std::shared_ptr<NodeOp> generatedNoiseGraph(std::int32_t n, std::int32_t seed, float offsetTurns, DeviceType device) {
    auto x = makeNode<ArangeOp>({std::int32_t{0}, n, device, typeFp32});
    x = makeNode<MulOp>({x, static_cast<double>(seed) * twoPi / n});
    auto phase = makeNode<OnesOp>({std::vector<std::int64_t>{1, n}, orderBc, device, typeFp32, colorRaw});
    phase = makeNode<MulOp>({phase, 2.0 * static_cast<double>(offsetTurns) * pi});
    auto y = makeNode<AddOp>({x, phase});
    y = makeNode<FModOp>({y, twoPi});
    return makeNode<SinOp>({y});
}

std::shared_ptr<NodeOp> layerNoiseGraph(std::shared_ptr<NodeOp> layer, std::int32_t n) {
    auto c = makeNode<ToColorOp>({std::move(layer), colorRgb});
    c = makeNode<SumOp>({c, std::vector<std::int64_t>{1}, true});
    c = makeNode<Interpolate2DOp>({c, std::int32_t{1}, n, interpBilinear, false, true});
    // The view works only because the steps before left one channel and one row, so exactly n
    // values remain.
    c = makeNode<ViewOp>({c, std::vector<std::int64_t>{1, n}, orderBc, colorRaw});
    c = makeNode<NormPredOp>({c});
    c = makeNode<MulOp>({c, 2.0});
    return makeNode<AddOp>({c, -1.0});
}

std::shared_ptr<NodeOp> shapeNoiseGraph(std::shared_ptr<NodeOp> base, float scale, float multiplicator,
                                        float addition) {
    auto v = makeNode<MulOp>({std::move(base), scale});
    v = makeNode<MulOp>({v, static_cast<double>(multiplicator) + 1.0});
    return makeNode<AddOp>({v, addition});
}

std::shared_ptr<NodeOp> buildNoiseGraph(CommandContext* context, EffectArgs& args, std::int32_t n, float scale,
                                        float multiplicator, float addition) {
    logDebug("noise type {}", args.customNoise);
    std::shared_ptr<NodeOp> base;
    if (args.customNoise == 0) {
        base = generatedNoiseGraph(n, args.noiseSeed, args.noiseOffset, context->renderArgs->runFlags.device);
    } else {
        logDebug("use noise layer");
        // Must precede the test of `world`, which is still null afterwards when there is no layer
        // to read.
        checkoutLayerPixels(args.noiseLayer, context);
        if (!args.noiseLayer.world) {
            logError("custom noise without a noise layer");
            throw MessageToUserException(noNoiseLayerMessage);
        }
        base = layerNoiseGraph(makeCheckoutNode(AECheckoutResultToTensorNodeOp(context, &args.noiseLayer)), n);
    }
    return shapeNoiseGraph(std::move(base), scale, multiplicator, addition);
}

}  // namespace quarn
