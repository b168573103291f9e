#pragma once
#include <ATen/ATen.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/NodeOp.h"

namespace quarn::effecttest {

// A reproducible "bchw" fp32 image node (uniform values of the seed).
std::shared_ptr<NodeOp> randomImage(std::vector<std::int64_t> sizes, std::int32_t seed,
                                    ColorFormat color = colorRgb);
// Evaluates without progress checks and returns the tensor.
QuarnTensor evaluateTensor(const std::shared_ptr<NodeOp>& node);

// Resizing as the framework's interpolation node is expected to do it, done with ATen directly.
at::Tensor resizedOracle(const at::Tensor& image, std::int64_t height, std::int64_t width, InterpolationMode mode);

}  // namespace quarn::effecttest
