#pragma once
#include <memory>
#include <string>
#include <vector>

#include "aehost/CommandContext.h"
#include "aehost/Masks.h"
#include "aehost/RenderResult.h"
#include "model/InferenceOptions.h"

namespace quarn {

class NodeOp;
struct EffectArgs;

// The weight of each mask's prompt: its opacity over the sum of all opacities.
std::vector<double> maskWeights(const std::vector<MaskInfo>& masks);

// The options of the two text models: the defaults, with "bc" output. They never take the
// frame's options, so the text models never run in half precision.
InferenceOptions textEncodingOptions();

// "cl to" and "cl vtb 32" on one prompt: its 1 x 512 "bc" embedding times `weight`.
std::shared_ptr<NodeOp> encodeTextGraph(const std::string& prompt, double weight, const RunFlags& flags);

struct WeightedPrompt {
    std::string text;  // as the text models get it (already filtered)
    double weight = 0.0;
};

// The weighted sum of the prompts' embeddings, scaled to unit length, times `multiplicator`
// plus `addition`. There must be at least one prompt.
std::shared_ptr<NodeOp> textEmbeddingGraph(const std::vector<WeightedPrompt>& prompts, float multiplicator,
                                           float addition, const RunFlags& flags);

// "laf" from the noise and the embedding: a 256 x 256 rgb image in [0, 1]; 1024 x 1024 through
// "rsda" with superresolution; with automatic keying an argb image whose alpha is the matte
// "d i s" finds in the 256 x 256 image. `options` are the frame's generator options.
std::shared_ptr<NodeOp> textImageGraph(std::shared_ptr<NodeOp> noise, std::shared_ptr<NodeOp> embedding,
                                       bool superresolution, bool automaticKeying, const RunFlags& flags,
                                       const InferenceOptions& options);

// The "Text-to-Image" mode: the names of the effect layer's visible masks, filtered, as prompts
// weighted by the masks' opacities, fitted into the output. Without a visible mask the input
// is shown.
RenderResult renderTextToImage(CommandContext* context, EffectArgs& args);

}  // namespace quarn
