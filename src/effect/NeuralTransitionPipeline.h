#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "aehost/CommandContext.h"
#include "aehost/RenderResult.h"
#include "model/InferenceOptions.h"

namespace quarn {

class NodeOp;
struct EffectArgs;

// The two scales the layers are blended at: the longer side at 64 and at 512 pixels, each side
// rounded down to a multiple of 8 (the encoder's cell).
struct TransitionSizes {
    std::int32_t w64 = 0;
    std::int32_t h64 = 0;
    std::int32_t w512 = 0;
    std::int32_t h512 = 0;
};
TransitionSizes transitionSizes(std::int32_t width, std::int32_t height);

// Every factor divided by their sum; a sum of 0 leaves them as they are.
void normaliseFactors(std::vector<float>& factors);

// How much of the fine blend enters the result: 0 while no layer holds more than half of the
// total, 1 when one layer holds all of it.
double mixingWeight(const std::vector<float>& factors);

// "encdec" on an image in [0, 1] (any colour format; converted to rgb): its latent.
std::shared_ptr<NodeOp> encodeLayerGraph(std::shared_ptr<NodeOp> image, const RunFlags& flags,
                                         const InferenceOptions& frameOptions);
// "encdec" back from a latent: an rgb image in [0, 1].
std::shared_ptr<NodeOp> decodeLatentGraph(std::shared_ptr<NodeOp> latent, const RunFlags& flags,
                                          const InferenceOptions& frameOptions);

// One layer of the blend: its image node and its normalised factor (above 0). `input` and
// `world` only name it in the log.
struct TransitionLayer {
    std::shared_ptr<NodeOp> image;
    float factor = 0.0f;
    std::int32_t input = 0;
    const void* world = nullptr;
};

struct TransitionSettings {
    TransitionSizes sizes;
    std::int32_t width = 0;  // of the output
    std::int32_t height = 0;
    bool blocky = false;
    float latentDetailNoise = 0.0f;
    bool superresolution = false;
};

// The blend of the layers in latent space: a coarse one (decoded, upscaled and encoded again,
// with optional detail noise) mixed with a fine one by mixingWeight, decoded and resized to the
// output. The model nodes take copies of `frameOptions` with their own changes.
std::shared_ptr<NodeOp> transitionGraph(const std::vector<TransitionLayer>& layers, const TransitionSettings& settings,
                                        const RunFlags& flags, const InferenceOptions& frameOptions);

// The "Neural Transition" mode: the input layers, weighted by their influences, blended by
// "encdec". A layer that holds nearly all of the weight is copied to the output instead; with no
// weight at all the input is. Layers must have the effect layer's size.
RenderResult renderNeuralTransition(CommandContext* context, EffectArgs& args);

}  // namespace quarn
