/*
 * Builds the graph nodes that place a square image into an output of a given width and height, and
 * sets the rectangles for the pre-render step. fitToOutput reads the size from the checked-out
 * output world and hands it to fitImageGraph, which chooses between stretching, padding and
 * cropping. These functions only assemble nodes; pixels are computed when the returned graph is
 * evaluated. setOutputSize stands apart from them and works on the host's rectangles alone.
 */
#include "effect/FitToOutput.h"

#include <ATen/TensorIndexing.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "aehost/CommandContext.h"
#include "aehost/LayerPixels.h"
#include "aehost/Rects.h"
#include "aehost/RenderArgs.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "effect/EffectArgs.h"
#include "graph/GeneratorOps.h"
#include "graph/LayoutOps.h"
#include "graph/MakeNode.h"
#include "graph/TensorIndexList.h"

namespace quarn {
namespace {

using at::indexing::Slice;

A_long widthOf(const PF_LRect& r) { return r.right - r.left; }
A_long heightOf(const PF_LRect& r) { return r.bottom - r.top; }

// Takes height before width, while fitImageGraph and its two helpers take width first. Swapped
// arguments would still compile and would turn the proportions around.
std::shared_ptr<NodeOp> resized(std::shared_ptr<NodeOp> image, std::int32_t height, std::int32_t width,
                                InterpolationMode mode) {
    return makeNode<Interpolate2DOp>({std::move(image), height, width, mode, false, true});
}

std::shared_ptr<NodeOp> transparentBlock(std::int64_t height, std::int64_t width, DeviceType device) {
    return makeNode<ZerosOp>({std::vector<std::int64_t>{1, 4, height, width}, orderBchw, device, typeFp32, colorArgb});
}

// Scales the square to the shorter output side and joins a transparent block to each end along the
// longer one. For 1920 x 1080 the image becomes 1080 x 1080 between two blocks 420 wide.
std::shared_ptr<NodeOp> letterboxed(std::shared_ptr<NodeOp> image, std::int32_t width, std::int32_t height,
                                    InterpolationMode mode, DeviceType device) {
    const std::int32_t small = std::min(width, height);
    const std::int32_t large = std::max(width, height);
    // The conversion gives the image four channels like the padding blocks; concatenation needs
    // equal sizes in every dimension but the joined one.
    auto square = makeNode<ToColorOp>({resized(std::move(image), small, small, mode), colorArgb});
    const double margin = (large - small) * 0.5;
    // Rounding one margin down and the other up keeps the total exact when the difference is odd:
    // 101 x 50 has a margin of 25.5, and 25 + 50 + 26 = 101.
    const auto before = static_cast<std::int64_t>(std::floor(margin));
    const auto after = static_cast<std::int64_t>(std::ceil(margin));
    const bool wide = width > height;
    auto first = wide ? transparentBlock(height, before, device) : transparentBlock(before, width, device);
    auto second = wide ? transparentBlock(height, after, device) : transparentBlock(after, width, device);
    const std::int32_t dim = wide ? 3 : 2;
    return makeNode<CatOp>(
        {std::vector<std::shared_ptr<NodeOp>>{std::move(first), std::move(square), std::move(second)}, dim, colorArgb});
}

// Scales the square to the longer side so that it covers the output, then indexes out the centred
// strip. For 1920 x 1080 the square is 1920 x 1920, the offset 420, and rows 420 to 1499 stay.
std::shared_ptr<NodeOp> cropped(std::shared_ptr<NodeOp> image, std::int32_t width, std::int32_t height,
                                InterpolationMode mode) {
    const std::int32_t small = std::min(width, height);
    const std::int32_t large = std::max(width, height);
    auto square = resized(std::move(image), large, large, mode);
    const auto offset = static_cast<std::int64_t>(std::floor((large - small) * 0.5));
    const Slice kept(offset, offset + small);
    std::vector<at::indexing::TensorIndex> indices{Slice(), Slice()};
    // The two slices already in the list keep batch and channels whole. A tall output keeps its
    // rows and cuts columns; a wide one does the reverse.
    if (width < height) {
        indices.emplace_back(Slice());
        indices.emplace_back(kept);
    } else {
        indices.emplace_back(kept);
        indices.emplace_back(Slice());
    }
    return makeNode<IndexOp>({std::move(square), TensorIndexList(std::move(indices)), colorKeep});
}

}  // namespace

InterpolationMode fitInterpolationMode(std::int32_t interpolation) {
    switch (interpolation) {
        case 1: return interpBilinear;
        case 2: return interpBicubic;
        default: return interpNearest;
    }
}

std::shared_ptr<NodeOp> fitImageGraph(std::shared_ptr<NodeOp> image, std::int32_t width, std::int32_t height,
                                      std::int32_t scaling, std::int32_t interpolation, DeviceType device) {
    const InterpolationMode mode = fitInterpolationMode(interpolation);
    // With equal sides there is nothing to pad or cut, so the scaling mode is not consulted.
    if (width == height) return resized(std::move(image), height, width, mode);
    switch (scaling) {
        case scalingInside: return letterboxed(std::move(image), width, height, mode, device);
        case scalingOutside: return cropped(std::move(image), width, height, mode);
        default: return resized(std::move(image), height, width, mode);
    }
}

std::shared_ptr<NodeOp> fitToOutput(CommandContext* context, const EffectArgs& args, std::shared_ptr<NodeOp> image) {
    // Comes first because the null check and the sizes below read the output world from the
    // context.
    checkoutOutput(context);
    if (!context->output) {
        failWith("no output world to fit the image into");
    }
    return fitImageGraph(std::move(image), context->output->width, context->output->height, args.scaling,
                         args.interpolation, context->renderArgs->runFlags.device);
}

StepResult setOutputSize(const PF_CheckoutResult& input, PF_PreRenderExtra* extra, bool returnsExtraPixels) {
    PF_PreRenderOutput& output = *extra->output;
    logTrace("input result rect: {}, {}", widthOf(input.result_rect), heightOf(input.result_rect));
    logTrace("input max result rect: {}, {}", widthOf(input.max_result_rect), heightOf(input.max_result_rect));
    logTrace("output result rect: {}, {}", widthOf(output.result_rect), heightOf(output.result_rect));
    logTrace("output max result rect: {}, {}", widthOf(output.max_result_rect), heightOf(output.max_result_rect));
    rectUnion(input.result_rect, output.result_rect);
    rectUnion(input.max_result_rect, output.max_result_rect);
    // Has to follow the unions, so that the rectangle copied here already takes in the input's
    // maximum.
    if (returnsExtraPixels) output.result_rect = output.max_result_rect;
    logTrace("result rect: {}, {}", widthOf(output.result_rect), heightOf(output.result_rect));
    logTrace("max result rect: {}, {}", widthOf(output.max_result_rect), heightOf(output.max_result_rect));
    return {};
}

}  // namespace quarn
