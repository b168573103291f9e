/*
 * Turns a mixture of classes and a noise input into a generated image fitted to the output. The
 * class inputs are summed into weights, the weights become a vector node, and that vector is
 * scaled and shifted before it joins the noise and the variety value as the generator's inputs.
 * renderGenerative sets the run options in the frame before the model nodes are built from them,
 * then evaluates the finished graph once at the end.
 */
#include "effect/GenerativePipeline.h"

#include <ATen/TensorIndexing.h>

#include <utility>
#include <vector>

#include "aehost/AECallback.h"
#include "aehost/CommandContext.h"
#include "aehost/RenderArgs.h"
#include "common/Logging.h"
#include "effect/EffectArgs.h"
#include "effect/FitToOutput.h"
#include "effect/ModelCatalogue.h"
#include "effect/NoiseGraph.h"
#include "effect/Superresolution.h"
#include "effect/WorkingSizes.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/InferenceNode.h"
#include "graph/LayoutOps.h"
#include "graph/MakeNode.h"
#include "graph/TensorIndexList.h"

namespace quarn {

// Example: class 5 with influence 0.5, class 5 again with 0.25 and class 10 with 0.25 give
// weights[4] = 0.75, weights[9] = 0.25 and a sum of 1.
ClassWeights accumulateClassWeights(const ClassInput* inputs, std::int32_t count) {
    ClassWeights result;
    for (std::int32_t i = 0; i < count; ++i) {
        const ClassInput& input = inputs[i];
        // Class numbers start at 1 and array indices at 0. Without this test a class of 0 or 1001
        // would write outside the array.
        if (input.classId < 1 || input.classId > classCount) {
            logWarn("class {} of input {} is out of range", input.classId, i);
            continue;
        }
        result.weights[input.classId - 1] += input.influence;
        result.sum += input.influence;
    }
    return result;
}

std::shared_ptr<NodeOp> classVectorGraph(const ClassWeights& weights, bool normalize, DeviceType device) {
    auto vector = makeNode<ZerosOp>(
        {std::vector<std::int64_t>{1, classCount}, orderBc, device, typeFp32, colorRaw});
    for (std::int32_t k = 0; k < classCount; ++k) {
        const float weight = weights.weights[k];
        // Written as a negated comparison so that a NaN weight is skipped too. Each remaining
        // weight adds one put node on top of the zeros, so the graph grows with the number of
        // distinct classes in use.
        if (!(weight > 0.0f)) continue;
        TensorIndexList index({0, k});
        vector = makeNode<IndexPutOp>({vector, std::move(index), static_cast<double>(weight)});
    }
    logDebug("classes sum: {}", weights.sum);
    if (normalize) {
        // Guards the division: weights of 3 and 1 become 0.75 and 0.25, while a sum of 0 would
        // turn the zeros into NaN.
        if (weights.sum != 0.0f) {
            vector = makeNode<DivOp>({vector, weights.sum});
        } else {
            logWarn("no class has an influence: nothing to normalize");
        }
    }
    return vector;
}

// The addition reaches all 1000 entries, including classes nobody chose: with multiplicator 2 and
// addition 0.1, an entry of 0.5 becomes 1.1 and a zero becomes 0.1.
std::shared_ptr<NodeOp> shapeContentGraph(std::shared_ptr<NodeOp> vector, float multiplicator, float addition) {
    vector = makeNode<MulOp>({std::move(vector), multiplicator});
    return makeNode<AddOp>({vector, addition});
}

const char* generatorName(std::int32_t resolution) {
    switch (resolution) {
        case 0: return generator128Model;
        case 1: return generator256Model;
        default: return generator512Model;
    }
}

// Must choose the same case as generatorName, because generatedImageGraph declares the model's
// output shape from this size.
std::int32_t generatorSize(std::int32_t resolution) {
    switch (resolution) {
        case 0: return generatorSideLow;
        case 1: return generatorSideMedium;
        default: return generatorSideHigh;
    }
}

void useGeneratorOptions(InferenceOptions& options) {
    options.runMode = runModePlain;
    options.outputOrder = orderBchw;
    options.outputColor = colorRgb;
}

std::shared_ptr<NodeOp> generatedImageGraph(std::shared_ptr<NodeOp> noise, std::shared_ptr<NodeOp> classVector,
                                            float variety, std::int32_t resolution, bool superresolution,
                                            const RunFlags& flags, const InferenceOptions& options) {
    auto varietyTensor = makeNode<FromNumberOp>({static_cast<double>(variety), flags.device});
    const std::int64_t size = generatorSize(resolution);
    auto image = InferenceNode(generatorName(resolution),
                               {std::move(noise), std::move(classVector), std::move(varietyTensor)}, flags, options)
                     .shape({1, 3, size, size}, orderBchw)
                     .make();
    // Adding 1 and halving maps -1 to 0, 0 to 0.5 and 1 to 1. This happens before the
    // superresolution model, which therefore receives the rescaled image.
    image = makeNode<AddOp>({image, 1.0});
    image = makeNode<MulOp>({image, 0.5});
    // The namespace qualifier is needed because the bool parameter hides the function of the same
    // name.
    if (superresolution) image = quarn::superresolution(image, flags, options).make();
    return image;
}

RenderResult renderGenerative(CommandContext* context, EffectArgs& args) {
    RenderArgs& frame = *context->renderArgs;
    auto noise = buildNoiseGraph(context, args, generativeNoiseLength, args.variety, args.noiseMultiplicator, args.noiseAddition);
    const ClassWeights weights = accumulateClassWeights(args.classInputs.data(), args.numClasses);
    auto content = classVectorGraph(weights, args.normalize, frame.runFlags.device);
    logDebug("facs: {},{},{},{}", args.contentMultiplicator, args.contentAddition, args.noiseMultiplicator,
             args.noiseAddition);
    content = shapeContentGraph(std::move(content), args.contentMultiplicator, args.contentAddition);
    // Writes into the frame's options in place and must precede the next call, which hands those
    // options to the model nodes.
    useGeneratorOptions(frame.options);
    auto image = generatedImageGraph(std::move(noise), std::move(content), args.variety, args.resolution,
                                     args.superresolution, frame.runFlags, frame.options);
    image = fitToOutput(context, args, std::move(image));
    // The callback is passed by address, so it has to outlive the evaluation below.
    AECallback progress(context->inData);
    const NodeResult result = image->evaluateGraph(&progress, " ");
    return RenderResult(std::in_place_index<renderResultTensor>, std::get<nodeResultValueIndex>(result).toTensor());
}

}  // namespace quarn
