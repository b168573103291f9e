/*
 * Flips, extends, pads, resizes and crops images. The work is done in bchw, where height is
 * dimension 2 and width dimension 3, and the result returns to the caller's order. padToMultiple
 * builds on mirrorExtend, which joins flipped strips with cat. resizeAndPad combines interpolate
 * and pad, and dejitter cuts that padding off again when given the same offsets.
 */
#include <ATen/ATen.h>
#include <ATen/TensorIndexing.h>
#include <torch/nn/functional/padding.h>
#include <torch/nn/functional/upsampling.h>

#include <algorithm>

#include "common/Failure.h"
#include "common/Logging.h"
#include "tensor/AntialiasedBilinear.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

using at::indexing::Slice;

// Along the width or the height of "bchw", so a batch of any extent flips item by item.
QuarnTensor QuarnTensor::fliplr() const {
    const QuarnTensor bchw = convertOrder(orderBchw);
    return bchw.withTensor(bchw.tensor.flip({3})).convertOrder(order);
}

QuarnTensor QuarnTensor::flipud() const {
    const QuarnTensor bchw = convertOrder(orderBchw);
    return bchw.withTensor(bchw.tensor.flip({2})).convertOrder(order);
}

// Sides are 0 left, 1 top, 2 right, 3 bottom; another side, or an amount of 0 or less, returns the
// tensor unchanged. The strip includes the edge pixel, so a row a b c extended right by 2 becomes
// a b c c b.
QuarnTensor QuarnTensor::mirrorExtend(std::int32_t side, std::int32_t amount) const {
    if (side < 0 || side > 3 || amount <= 0) return *this;
    const bool horizontal = side == 0 || side == 2;
    const bool before = side == 0 || side == 1;
    const std::int64_t dim = horizontal ? 3 : 2;
    QuarnTensor result = convertOrder(orderBchw);
    // One mirrored strip can be at most as long as the image; longer extensions mirror the
    // already extended image again until the amount is reached.
    std::int64_t remaining = amount;
    while (remaining > 0) {
        const std::int64_t extent = horizontal ? tensorWidth(result) : tensorHeight(result);
        // With an extent of 0, n would stay 0 and the loop would never end.
        if (extent <= 0) failWith("can't mirror an empty image");
        // Width 3 extended by 7 first adds 3, giving 6, then the remaining 4, giving 10.
        const std::int64_t n = std::min(remaining, extent);
        const Slice strip = before ? Slice(0, n) : Slice(extent - n, extent);
        std::vector<at::indexing::TensorIndex> indices{Slice(), Slice()};
        // The extra full slice covers the height and moves the strip to dimension 3; without it
        // the strip applies to dimension 2.
        if (horizontal) indices.emplace_back(Slice());
        indices.emplace_back(strip);
        QuarnTensor flipped = result.indexTensor(std::move(indices), colorKeep);
        flipped = horizontal ? flipped.fliplr() : flipped.flipud();
        std::vector<QuarnTensor> parts =
            before ? std::vector<QuarnTensor>{flipped, result} : std::vector<QuarnTensor>{result, flipped};
        result = cat(std::move(parts), dim, device, dtype, colorFormat);
        remaining -= n;
    }
    return result.convertOrder(order);
}

QuarnTensor QuarnTensor::padToMultiple(std::int32_t multiple) const {
    if (multiple < 1) failWith("pad multiple must be at least 1");
    QuarnTensor result = convertOrder(orderBchw);
    const auto h = result.tensor.size(2);
    const auto w = result.tensor.size(3);
    // The outer modulo turns a full multiple into 0: with multiple 32, width 100 gets 32 - 4 = 28,
    // and width 96 gets 32 % 32 = 0.
    const std::int32_t padW = (multiple - static_cast<std::int32_t>(w % multiple)) % multiple;
    const std::int32_t padH = (multiple - static_cast<std::int32_t>(h % multiple)) % multiple;
    if (padW > 0) result = result.mirrorExtend(2, padW);
    // Runs on the widened image, so the bottom strip also fills the new corner.
    if (padH > 0) result = result.mirrorExtend(3, padH);
    return result.convertOrder(order);
}

// Repeats the last column up to targetWidth: going from width 5 to 8 adds 3 copies. A target at or
// below the current width changes nothing.
QuarnTensor QuarnTensor::extend(std::int32_t targetWidth) const {
    QuarnTensor result = convertOrder(orderBchw);
    logDebug("{} extend with {}", result.tensor.sizes().vec(), targetWidth);
    const std::int32_t width = static_cast<std::int32_t>(result.tensor.size(3));
    const std::int32_t k = targetWidth - width;
    if (k > 0) {
        // A one-element index tensor keeps dimension 3 with size 1, which repeat and cat need; a
        // plain integer index would drop it.
        const at::Tensor lastIndex = at::tensor({static_cast<std::int64_t>(width) - 1}, at::kLong);
        const QuarnTensor column =
            result.indexTensor({Slice(), Slice(), Slice(), lastIndex}, colorKeep).repeat({1, 1, 1, k}, colorFormat);
        logDebug("{}", column.tensor.sizes().vec());
        result = cat({result, column}, 3, device, dtype, colorFormat);
    }
    return result.convertOrder(order);
}

// LibTorch reads padding from the last dimension backwards, so in bchw it is left, right, top,
// bottom. Reflect does not repeat the edge pixel, unlike mirrorExtend.
QuarnTensor QuarnTensor::pad(std::vector<std::int64_t> padding, std::int32_t mode) const {
    namespace F = torch::nn::functional;
    const QuarnTensor bchw = convertOrder(orderBchw);
    F::PadFuncOptions options(padding);
    switch (mode) {
        case padReplicate: options.mode(torch::kReplicate); break;
        case padReflect: options.mode(torch::kReflect); break;
        default: failWith("pad mode not implemented");
    }
    return bchw.withTensor(F::pad(bchw.tensor, options)).convertOrder(order);
}

QuarnTensor QuarnTensor::interpolate(std::vector<std::int64_t> sizes, InterpolationMode mode, bool alignCorners,
                                     bool antialias) const {
    namespace F = torch::nn::functional;
    auto options = F::InterpolateFuncOptions().size(sizes);
    if (alignCorners) {
        options.align_corners(true);
    } else if (mode == interpLinear || mode == interpBilinear || mode == interpBicubic || mode == interpTrilinear) {
        // Unset means false for these modes, but LibTorch then warns on every call; nearest and
        // area refuse the option altogether, so they keep it unset.
        options.align_corners(false);
    }
    // LibTorch accepts antialiasing for these two modes only, so the flag is ignored for the rest.
    if (antialias && (mode == interpBilinear || mode == interpBicubic)) {
        logDebug("antialias {}", tensor.sizes().vec());
        options.antialias(true);
    }
    const TensorType originalType = dtype;
    QuarnTensor result = convertOrder(orderBchw);
    switch (mode) {
        case interpNearest: options.mode(torch::kNearest); break;
        case interpLinear: options.mode(torch::kLinear); break;
        case interpBilinear: options.mode(torch::kBilinear); break;
        case interpBicubic: options.mode(torch::kBicubic); break;
        case interpTrilinear: options.mode(torch::kTrilinear); break;
        case interpArea: {
            options.mode(torch::kArea);
            // Area averaging runs in fp32 and is converted back, so the caller gets the original
            // dtype.
            const QuarnTensor asFloat = result.toDtype(typeFp32);
            result = asFloat.withTensor(F::interpolate(asFloat.tensor, options)).toDtype(originalType);
            return result.convertOrder(order);
        }
        case interpPilBicubic: failWith("do not use pil bicubic anymore");
        default: return result.convertOrder(order);
    }
    // The size count must be checked before sizes[0] and sizes[1] are read. Whatever
    // antialiasedBilinear does not cover goes to LibTorch.
    if (mode == interpBilinear && antialias && !alignCorners && sizes.size() == 2 &&
        antialiasedBilinearCovers(result.tensor, sizes[0], sizes[1])) {
        result.tensor = antialiasedBilinear(result.tensor, sizes[0], sizes[1]);
    } else {
        result.tensor = F::interpolate(result.tensor, options);
    }
    return result.convertOrder(order);
}

// Padding adds maxExt to each axis, split by x and y. With shrink the image is first reduced by
// maxExt, so height 512 with maxExt 16 goes to 496 and back to 512; without it the result is 528.
// Keep x and y within 0 to maxExt, or the padding on one side turns negative.
QuarnTensor QuarnTensor::resizeAndPad(std::int32_t x, std::int32_t y, std::int32_t maxExt, std::int32_t padMode,
                                      bool shrink, InterpolationMode interpMode) const {
    QuarnTensor result(*this);
    if (shrink) {
        result = result.interpolate({tensorHeight(*this) - maxExt, tensorWidth(*this) - maxExt}, interpMode,
                                    false, false);
    }
    result = result.pad({x, maxExt - x, y, maxExt - y}, padMode);
    logDebug("padding result {}", result.tensor.sizes().vec());
    return result;
}

// Width 528 with maxExt 16 and x 5 keeps columns 5 up to 517, the 512 that were there before
// padding. Fails unless both extents are larger than maxExt.
QuarnTensor QuarnTensor::dejitter(std::int32_t x, std::int32_t y, std::int32_t maxExt) const {
    const QuarnTensor bchw = convertOrder(orderBchw);
    const auto h = static_cast<std::int32_t>(bchw.tensor.size(2));
    const auto w = static_cast<std::int32_t>(bchw.tensor.size(3));
    const std::int32_t endX = w - maxExt + x;
    const std::int32_t endY = h - maxExt + y;
    if (endX > x && endY > y) {
        return bchw.indexTensor({Slice(), Slice(), Slice(y, endY), Slice(x, endX)}, colorKeep).convertOrder(order);
    }
    failWith("error in dejitter");
}

}  // namespace quarn
