#pragma once
#include <ATen/ATen.h>

#include "effect/EffectTestSupport.h"

namespace quarn::modestest {

using effecttest::evaluateTensor;
using effecttest::randomImage;
using effecttest::resizedOracle;

// The process-wide model server holding the catalogue of the built stand-in models. The graph
// builders pick it up when they make their model nodes, so call this first.
void useStandInModels();

// Evaluates without progress checks; the result as a plain tensor.
inline at::Tensor evaluated(const std::shared_ptr<NodeOp>& node) { return evaluateTensor(node).tensor; }

double maxAbsDifference(const at::Tensor& a, const at::Tensor& b);

// The Neural Transition blend worked out in pixel space, which the stand-in encoder allows:
// decode(encode(x)) = x and both are linear. The coarse branch is the factor-weighted mean of
// the layers at the coarse size, upscaled, plus the detail noise; the fine one the weighted mean
// at the working size; they mix by the weight of the strongest layer and are resized to the
// output. `layers` are rgb "bchw" tensors of width x height.
at::Tensor transitionOracle(const std::vector<at::Tensor>& layers, const std::vector<float>& factors,
                            std::int32_t width, std::int32_t height, bool blocky, float detailNoise);

}  // namespace quarn::modestest
