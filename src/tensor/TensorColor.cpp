/*
 * Converts between colour formats by bringing the image to "bchw", choosing one case by the pair
 * of source and target labels, and normally returning to the receiver's order. Reorderings and
 * channel drops go through pickChannels or channelRange, added alpha goes through cat, and the
 * numeric conversions call the class's own colour methods. A pair without a case is refused rather
 * than routed through a third format, so going from bgra to argb takes two calls, by way of rgb.
 */
#include <ATen/ATen.h>

#include "common/Failure.h"
#include "common/Logging.h"
#include "tensor/ChannelSelection.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

namespace {

// An opaque alpha plane (value 1 in the tensor's element type) for a "bchw" image: one element
// seen at every position, which `cat` fills into its output instead of copying a plane.
QuarnTensor alphaPlane(const QuarnTensor& t) {
    QuarnTensor plane = ones({1, 1, 1, 1}, orderBchw, t.device, t.dtype, colorRaw);
    // expand sets the strides to 0 instead of allocating, so a 1080 by 1920 plane still occupies
    // one element. It must not be written in place, as every position is the same memory.
    plane.tensor = plane.tensor.expand({1, 1, tensorHeight(t), tensorWidth(t)});
    return plane;
}

// Packs both labels into one constant usable as a case label: from 2 and to 3 give 2 * 2^32 + 3 =
// 8589934595. The mask stops a negative `to` from sign-extending over the upper half. A pair
// listed twice does not compile.
constexpr std::int64_t colorPair(ColorFormat from, ColorFormat to) {
    return (static_cast<std::int64_t>(from) << 32) | (static_cast<std::int64_t>(to) & 0xffffffffLL);
}

// The L*a*b* scales; a missing list is refused rather than read.
const double* labScales(const double* params) {
    // Called just by the two cases that use the scales, so other conversions accept a null list.
    if (params == nullptr) failWith("lab parameters missing");
    return params;
}

}  // namespace

QuarnTensor QuarnTensor::convertColorFormat(ColorFormat target, const double* params, const at::Tensor& into) const {
    const auto from = static_cast<std::int32_t>(colorFormat);
    const auto to = static_cast<std::int32_t>(target);
    logTrace("convert color format {} to {}", from, to);
    const QuarnTensor work = convertOrder(orderBchw);
    // Tested before the equality check, so an unset tensor is refused even when the target is
    // unset too. Raw to raw passes both tests and comes back unchanged.
    if (colorFormat == colorUnset) failWith("can't convert not initialized tensor");
    if (colorFormat == colorRaw && target != colorRaw) failWith("can't convert raw format");
    if (colorFormat == target) {
        logDebug("return original");
        return work.convertOrder(order);
    }

    // Results that the host layer takes in "bchw" whatever the receiver's order was.
    bool staysBchw = false;
    // A "bhwc" argb image therefore gives its rgb result in "bchw", whereas a "bhwc" bgra image
    // gives rgb in "bhwc" again.
    QuarnTensor result;
    switch (colorPair(colorFormat, target)) {
        case colorPair(colorArgb, colorRgb):
            // Alpha is channel 0 in argb, so this drops it and keeps the colours in order.
            result = pickChannels(work, {1, 2, 3}, colorRgb);
            logDebug("converted to rgb");
            staysBchw = true;
            break;
        case colorPair(colorArgb, colorAlpha): result = pickChannels(work, {0}, colorAlpha); break;
        case colorPair(colorArgb, colorBgra):
            result = pickChannels(work, {3, 2, 1, 0}, colorBgra);
            staysBchw = true;
            break;
        case colorPair(colorRgb, colorArgb):
            // The plane comes first because alpha leads in argb; in the bgra case below it comes
            // last. These two joins are the only cases that use `into`.
            result = cat({alphaPlane(work), work}, 1, work.device, work.dtype, colorArgb, into);
            staysBchw = true;
            break;
        case colorPair(colorRgb, colorBgra):
            result = cat({pickChannels(work, {2, 1, 0}, colorKeep), alphaPlane(work)}, 1, work.device, work.dtype,
                         colorBgra, into);
            staysBchw = true;
            break;
        case colorPair(colorRgb, colorBgr): result = pickChannels(work, {2, 1, 0}, colorBgr); break;
        case colorPair(colorRgb, colorLab): {
            const double* p = labScales(params);
            result = work.rgbToLab(p[0], p[1], p[2]);
            break;
        }
        case colorPair(colorRgb, colorXyz): result = work.rgbToXyz(); break;
        case colorPair(colorRgb, colorYcrcb): result = work.rgbToYcrcb(); break;
        case colorPair(colorRgb, colorLuma): {
            const double usual[3] = {100.0, 50.0, 110.0};
            // The second call picks its case by the label that rgbToYcrcb left on its result. The
            // luma case takes channel 0 and reads no scales.
            result = work.rgbToYcrcb().convertColorFormat(colorLuma, usual);
            break;
        }
        // Positions 2, 0, 1 turn r, g, b into b, r, g; the brg case further down undoes this with
        // 1, 2, 0.
        case colorPair(colorRgb, colorBrg): result = pickChannels(work, {2, 0, 1}, colorBrg); break;
        case colorPair(colorBgra, colorRgb): result = pickChannels(work, {2, 1, 0}, colorRgb); break;
        case colorPair(colorBgr, colorRgb): result = pickChannels(work, {2, 1, 0}, colorRgb); break;
        case colorPair(colorLab, colorRgb): {
            const double* p = labScales(params);
            result = work.labToRgb(p[0], p[1], p[2]);
            break;
        }
        // The end is exclusive, so this takes channels 1 and 2, as a view of `work` and not a
        // copy.
        case colorPair(colorLab, colorAb): result = channelRange(work, 1, 3, colorAb); break;
        case colorPair(colorLab, colorLightness): result = channelRange(work, 0, 1, colorLightness); break;
        case colorPair(colorLab, colorXyz): result = work.labToXyz(); break;
        case colorPair(colorXyz, colorRgb): result = work.xyzToRgb(); break;
        case colorPair(colorXyz, colorLab): result = work.xyzToLab(); break;
        // Repeats the channel dimension alone: {b, 1, h, w} becomes {b, 3, h, w}.
        case colorPair(colorGray, colorRgb): result = work.repeat({1, 3, 1, 1}, colorRgb); break;
        case colorPair(colorYcrcb, colorLuma): result = pickChannels(work, {0}, colorLuma); break;
        case colorPair(colorBrg, colorRgb): result = pickChannels(work, {1, 2, 0}, colorRgb); break;
        default:
            logDebug("can't convert {} to {}", from, to);
            failWith("can't convert format");
    }
    return staysBchw ? result : result.convertOrder(order);
}

}  // namespace quarn
