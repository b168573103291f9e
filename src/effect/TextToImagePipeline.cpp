/*
 * Turns the names of a layer's masks into prompts and generates an image from them. Mask opacities
 * become weights, each filtered name is tokenised and encoded, and the weighted sum of the
 * embeddings goes into the image model together with the noise vector. Superresolution and keying
 * are optional stages on that image. As in the other modes, everything up to the fit to the output
 * is one graph, which evaluatedImage runs at the end.
 */
#include "effect/TextToImagePipeline.h"

#include <utility>

#include "aehost/LayerPixels.h"
#include "aehost/RenderArgs.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "effect/EffectArgs.h"
#include "effect/JitteredRunOptions.h"
#include "effect/FitToOutput.h"
#include "effect/GenerativePipeline.h"
#include "effect/ModelCatalogue.h"
#include "effect/NoiseGraph.h"
#include "effect/PipelineResults.h"
#include "effect/PromptFilter.h"
#include "effect/Superresolution.h"
#include "effect/WorkingSizes.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/InferenceNode.h"
#include "graph/LayoutOps.h"
#include "graph/MakeNode.h"

namespace quarn {
namespace {

constexpr std::int64_t tokenCount = 77;
constexpr std::int64_t embeddingLength = 512;
constexpr std::int64_t imageSize = 256;
constexpr std::int64_t superresolutionSize = 1024;

// The matte of the keying model, in [0, 1] at the size of `like`. The model takes the image
// centred on 0 in brg order and runs multisampled, the one model of the effect that does.
std::shared_ptr<NodeOp> keyGraph(const std::shared_ptr<NodeOp>& base, const std::shared_ptr<NodeOp>& like,
                                 const RunFlags& flags, const InferenceOptions& frameOptions) {
    // Centres the [0, 1] image on 0, giving -0.5 to 0.5.
    auto k = makeNode<AddOp>({base, -0.5});
    k = makeNode<ToColorOp>({k, colorBrg});
    const InferenceOptions options = jitteredRunOptions(frameOptions, runModeMultisample, colorGray);
    auto key = InferenceNode(keyingModel, {k}, flags, options).make();
    key = makeNode<NormPredOp>({key});
    key = makeNode<ClampOp>({key, 0.0, 1.0});
    // The matte is made from the small base image, so it is enlarged to the size of `like`;
    // otherwise it could not be joined to a superresolved image.
    return makeNode<Interpolate2DOp>({key, like->height(), like->width(), interpBilinear, false, true});
}

}  // namespace

// Each weight is the mask's share of the summed opacities, in the order of the masks: 100 and 50
// make a total of 150 and weights of about 0.667 and 0.333. An empty list gives an empty result.
std::vector<double> maskWeights(const std::vector<MaskInfo>& masks) {
    double total = 0.0;
    for (const MaskInfo& mask : masks) total += static_cast<double>(mask.opacity) / 100.0;
    total *= 100.0;
    std::vector<double> weights;
    weights.reserve(masks.size());
    for (const MaskInfo& mask : masks) weights.push_back(static_cast<double>(mask.opacity) / total);
    return weights;
}

// Starts from default options instead of the frame's, and sets the order to "bc" because tokens
// and embeddings are rows of values, not images.
InferenceOptions textEncodingOptions() {
    InferenceOptions options;
    options.outputOrder = orderBc;
    return options;
}

std::shared_ptr<NodeOp> encodeTextGraph(const std::string& prompt, double weight, const RunFlags& flags) {
    const InferenceOptions options = textEncodingOptions();
    auto text = makeNode<FromTextOp>({textArgument(prompt)});
    auto tokens = InferenceNode(tokenizerModel, {text}, flags, options).shape({1, tokenCount}, orderBc).make();
    tokens = makeNode<EnsureOrderOp>({tokens, orderBc});
    auto embedding = InferenceNode(textEncoderModel, {tokens}, flags, options)
                         .method("encode_text", {1, embeddingLength}, orderBc)
                         .make();
    embedding = makeNode<EnsureOrderOp>({embedding, orderBc});
    return makeNode<MulOp>({embedding, weight});
}

// The weights act before NormOp, the multiplicator and addition on its result. Unlike in
// shapeNoiseGraph, the multiplicator is used without adding 1, so 0 wipes out the prompts and
// leaves only `addition`.
std::shared_ptr<NodeOp> textEmbeddingGraph(const std::vector<WeightedPrompt>& prompts, float multiplicator,
                                           float addition, const RunFlags& flags) {
    if (prompts.empty()) {
        failWith("no prompt to encode");
    }
    std::shared_ptr<NodeOp> sum;
    for (const WeightedPrompt& prompt : prompts) {
        auto embedding = encodeTextGraph(prompt.text, prompt.weight, flags);
        sum = sum ? makeNode<AddOp>({sum, embedding}) : embedding;
    }
    sum = makeNode<NormOp>({sum});
    sum = makeNode<MulOp>({sum, multiplicator});
    return makeNode<AddOp>({sum, addition});
}

std::shared_ptr<NodeOp> textImageGraph(std::shared_ptr<NodeOp> noise, std::shared_ptr<NodeOp> embedding,
                                       bool superresolution, bool automaticKeying, const RunFlags& flags,
                                       const InferenceOptions& options) {
    auto z = makeNode<ZerosOp>({std::vector<std::int64_t>{1, 1}, orderBc, deviceCpu, typeFp32, colorRaw});
    auto base = InferenceNode(textImageModel, {std::move(noise), std::move(z), std::move(embedding)}, flags, options)
                    .shape({1, 3, imageSize, imageSize}, orderBchw)
                    .make();
    // The model's output runs from -1 to 1, while superresolution and keying both take [0, 1]; a
    // value of 0 becomes 0.5.
    base = makeNode<NormPredOp>({base, -1.0, 1.0, 0.0, 1.0});
    auto image = base;
    if (superresolution) {
        // The namespace is needed because the bool parameter of the same name hides the function.
        image = quarn::superresolution(base, flags, options)
                    .shape({1, 3, superresolutionSize, superresolutionSize}, orderBchw)
                    .make();
    }
    if (automaticKeying) {
        auto key = keyGraph(base, image, flags, options);
        // Joined along the channel axis with the matte first, since argb puts alpha before the
        // colours: one channel and three make four.
        image = makeNode<CatOp>({std::vector<std::shared_ptr<NodeOp>>{std::move(key), image}, std::int32_t{1}, colorArgb});
    }
    return image;
}

RenderResult renderTextToImage(CommandContext* context, EffectArgs& args) {
    RenderArgs& frame = *context->renderArgs;
    const std::vector<MaskInfo> masks = collectMasks(context);
    // Without masks there is no prompt, and textEmbeddingGraph would fail on an empty list, so the
    // input is passed through.
    if (masks.empty()) {
        copyInputToOutput(context);
        return outputWorldResult(context);
    }
    auto noise = buildNoiseGraph(context, args, textNoiseLength, args.textVariety, args.textNoiseMultiplicator,
                                 args.textNoiseAddition);
    const std::vector<double> weights = maskWeights(masks);
    std::vector<WeightedPrompt> prompts;
    prompts.reserve(masks.size());
    // Weights and masks share an index. A name that the filter empties still keeps its entry and
    // its weight.
    for (std::size_t i = 0; i < masks.size(); ++i) prompts.push_back({filterPrompt(masks[i].name), weights[i]});
    auto embedding =
        textEmbeddingGraph(prompts, args.textContentMultiplicator, args.textContentAddition, frame.runFlags);

    // Changes the frame's own options through the reference, so it must run before they are handed
    // to textImageGraph.
    useGeneratorOptions(frame.options);
    auto image = textImageGraph(std::move(noise), std::move(embedding), args.superresolution, args.automaticKeying,
                                frame.runFlags, frame.options);
    return evaluatedImage(context, fitToOutput(context, args, std::move(image)));
}

}  // namespace quarn
