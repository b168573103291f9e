/*
 * Gives the mode tests a shared model server and reference pictures to compare graph results with.
 * The server is made once and kept in a process-wide pointer. The blend oracle works on plain
 * tensors without any graph node, so a fault in the graph can't hide in both sides of a
 * comparison.
 */
#include "ModesTestSupport.h"

#include <algorithm>
#include <memory>

#include "effect/ModelCatalogue.h"
#include "effect/NeuralTransitionPipeline.h"
#include "model/CacheServer.h"
#include "model/ModelServer.h"
#include "platform/os/TextEncoding.h"

namespace quarn::modestest {

void useStandInModels() {
    // A server that is already set stays, so calling this from every SetUp registers the catalogue
    // once.
    if (sharedModelServer) return;
    sharedModelServer = std::make_shared<ModelServer>(std::make_shared<CacheServer>());
    registerCatalogue(*sharedModelServer, os::wideFromNarrow(VELMORA_PLUGIN_DIR));
}

double maxAbsDifference(const at::Tensor& a, const at::Tensor& b) {
    // Without this, tensors of different but broadcastable sizes would be compared silently; 1e9
    // fails any sensible tolerance.
    if (a.sizes() != b.sizes()) return 1e9;
    return (a - b).abs().max().item<double>();
}

at::Tensor transitionOracle(const std::vector<at::Tensor>& layers, const std::vector<float>& factors,
                            std::int32_t width, std::int32_t height, bool blocky, float detailNoise) {
    const TransitionSizes s = transitionSizes(width, height);
    at::Tensor coarse = at::zeros({1, 3, s.h64, s.w64});
    at::Tensor fine = at::zeros({1, 3, s.h512, s.w512});
    for (std::size_t i = 0; i < layers.size(); ++i) {
        coarse += factors[i] * resizedOracle(layers[i], s.h64, s.w64, interpBilinear);
        fine += factors[i] * resizedOracle(layers[i], s.h512, s.w512, interpBilinear);
    }
    float largest = 0.0f;
    for (float f : factors) largest = std::max(largest, f);
    const double t = std::clamp(static_cast<double>(largest), 0.5, 1.0);
    // A strongest factor of 0.75 gives (1.5 - 1)^2 = 0.25; at 0.5 or below the fine branch
    // vanishes.
    const double w = (2.0 * t - 1.0) * (2.0 * t - 1.0);
    at::Tensor coarseUp = resizedOracle(coarse, s.h512, s.w512, blocky ? interpNearest : interpBicubic);
    if (detailNoise > 0.0f) {
        // The noise image: uniform draws of LibTorch's generator seeded with 0, one grey channel.
        at::manual_seed(0);
        const at::Tensor grey = at::rand({1, 1, s.h512, s.w512});
        // Centred on 0, so the noise doesn't shift brightness: strength 0.25 adds -0.125 to 0.125.
        coarseUp += detailNoise * (grey.repeat({1, 3, 1, 1}) - 0.5);
    }
    return resizedOracle((1.0 - w) * coarseUp + w * fine, height, width, interpBilinear);
}

}  // namespace quarn::modestest
