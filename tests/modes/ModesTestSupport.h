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

}  // namespace quarn::modestest
