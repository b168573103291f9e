/*
 * Builds seeded image nodes, evaluates graphs to tensors and resizes tensors through ATen, so that
 * effect tests can compare a graph's output with a result computed outside the graph.
 */
#include "EffectTestSupport.h"

#include <stdexcept>
#include <utility>

#include "graph/GeneratorOps.h"
#include "graph/MakeNode.h"

namespace quarn::effecttest {

std::shared_ptr<NodeOp> randomImage(std::vector<std::int64_t> sizes, std::int32_t seed, ColorFormat color) {
    return makeNode<RandOp>({std::move(sizes), orderBchw, deviceCpu, typeFp32, color, seed});
}

QuarnTensor evaluateTensor(const std::shared_ptr<NodeOp>& node) {
    return std::get<nodeResultValueIndex>(node->evaluateGraph(nullptr, " ")).toTensor();
}

at::Tensor resizedOracle(const at::Tensor& image, std::int64_t height, std::int64_t width, InterpolationMode mode) {
    const std::vector<std::int64_t> size{height, width};
    switch (mode) {
        case interpNearest: return at::upsample_nearest2d(image, size);
        // The false is align_corners. The _aa variants widen their filter when shrinking, so they
        // differ there from the plain ATen resizes.
        case interpBilinear: return at::_upsample_bilinear2d_aa(image, size, false);
        case interpBicubic: return at::_upsample_bicubic2d_aa(image, size, false);
        default: throw std::invalid_argument("no oracle for this mode");
    }
}

}  // namespace quarn::effecttest
