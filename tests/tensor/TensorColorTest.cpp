// Colour conversions against OpenCV's cvtColor on the same pixels where its constants match, and
// against hand-computed pixels elsewhere.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

#include "TensorTestSupport.h"
#include "tensor/ChannelSelection.h"

namespace quarn {
namespace {

using testing::expectFailureLogged;
using testing::floats;
using testing::LogCapture;
using testing::sizesOf;
using testing::valuesOf;

// The three scales for L*a*b*: L' = (L - 50) / 100, a' = a / 110 and b' = b / 110. An L of 100
// becomes 0.5 and an L of 0 becomes -0.5.
const double usual[3] = {100.0, 50.0, 110.0};

// A spread of rgb pixels in 0..1 (a 6-level cube plus a few odd values), as a 1 x n x 3 image.
cv::Mat rgbPixels() {
    std::vector<cv::Vec3f> pixels;
    // Six levels per channel give 216 pixels, among them black, white and the pure primaries at
    // the corners of the range.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) pixels.emplace_back(r / 5.0f, g / 5.0f, b / 5.0f);
    // 0.03 lies below the sRGB threshold of 0.04045 and 0.0405 just above it, so both branches of
    // the curve are used close to where they meet.
    for (const float v : {0.001f, 0.03f, 0.0405f, 0.041f, 0.5f, 0.999f})
        pixels.emplace_back(v, 1.0f - v, v * 0.5f);
    // The copy flag is needed because the vector dies when the function returns. A Mat made from a
    // vector is one column of n pixels; reshape keeps the three channels and turns it into one
    // row.
    return cv::Mat(pixels, true).reshape(3, 1);
}

// The same pixels as a "hwc" tensor with the given colour label (the Mat's data is copied).
QuarnTensor tensorOf(const cv::Mat& image, ColorFormat color) {
    // from_blob is given sizes without strides and so expects rows that follow each other without
    // gaps. A Mat that is a window into a larger one has gaps, and clone packs it.
    const cv::Mat dense = image.isContinuous() ? image : image.clone();
    // from_blob only borrows the Mat's memory, so the clone at the end is what lets the tensor
    // outlive dense. The const_cast is there because from_blob takes a non-const pointer; the data
    // is only read.
    const at::Tensor t = at::from_blob(const_cast<float*>(dense.ptr<float>()), {dense.rows, dense.cols, dense.channels()},
                                       at::kFloat)
                             .clone();
    return QuarnTensor(t, orderHwc, color);
}

// The tensor's pixels as a Mat of rows x cols x channels ("hwc").
cv::Mat matOf(const QuarnTensor& t) {
    // The memcpy below reads memory in storage order, so the values must really lie in "hwc" order
    // and not just be viewed that way through strides.
    const QuarnTensor hwc = t.convertOrder(orderHwc).contiguous();
    const auto sizes = sizesOf(hwc);
    cv::Mat out(static_cast<int>(sizes[0]), static_cast<int>(sizes[1]), CV_32FC(static_cast<int>(sizes[2])));
    // The converted tensor may be a temporary. It lives until the end of this full expression,
    // which covers the memcpy, so its pointer must not be stored in a variable for later use.
    std::memcpy(out.ptr<float>(), hwc.tensor.to(at::kFloat).contiguous().data_ptr<float>(),
                out.total() * out.elemSize());
    return out;
}

double maxDifference(const cv::Mat& a, const cv::Mat& b) {
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(a.channels(), b.channels());
    // The result is the largest absolute difference over all pixels and channels, so a tolerance
    // holds for the worst value and not for an average.
    return cv::norm(a, b, cv::NORM_INF);
}

// The listed channels of a Mat, in that order.
cv::Mat pickChannels(const cv::Mat& image, std::vector<int> channels) {
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    std::vector<cv::Mat> picked;
    // Pushing a Mat shares its plane without copying pixels; merge then writes them into a new
    // image. With {0, 2, 1} the planes Y, Cr, Cb come out as Y, Cb, Cr.
    for (const int c : channels) picked.push_back(planes[static_cast<std::size_t>(c)]);
    cv::Mat out;
    cv::merge(picked, out);
    return out;
}

// The standard sRGB transfer curves, to feed OpenCV's linear XYZ conversions.
cv::Mat decodeSrgb(const cv::Mat& source) {
    // Copying a Mat shares its pixels and forEach writes in place, so without the clone the
    // caller's image would change as well.
    cv::Mat image = source.clone();
    image.forEach<cv::Vec3f>([](cv::Vec3f& p, const int*) {
        for (int i = 0; i < 3; ++i)
            p[i] = p[i] > 0.04045f ? std::pow((p[i] + 0.055f) / 1.055f, 2.4f) : p[i] / 12.92f;
    });
    return image;
}
cv::Mat encodeSrgb(const cv::Mat& source) {
    cv::Mat image = source.clone();
    image.forEach<cv::Vec3f>([](cv::Vec3f& p, const int*) {
        for (int i = 0; i < 3; ++i) {
            // Slightly negative linear values, which rounding in a matrix step can leave behind,
            // become 0 here instead of negative output from the linear branch.
            const float v = std::max(p[i], 0.0f);
            p[i] = v > 0.0031308f ? 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f : 12.92f * v;
        }
    });
    return image;
}

// Our scaled L*a*b* (L' = (L - 50) / 100, a' = a / 110, b' = b / 110) back to CIE values.
cv::Mat unscaleLab(const cv::Mat& source) {
    cv::Mat lab = source.clone();
    // A scaled white of (0.5, 0, 0) becomes (100, 0, 0), which is the range OpenCV uses for float
    // images.
    lab.forEach<cv::Vec3f>([](cv::Vec3f& p, const int*) { p = {p[0] * 100.0f + 50.0f, p[1] * 110.0f, p[2] * 110.0f}; });
    return lab;
}
cv::Mat scaleLab(const cv::Mat& source) {
    cv::Mat lab = source.clone();
    // The exact inverse of unscaleLab: L = 100 becomes 0.5 and a = 55 becomes 0.5. It lets
    // OpenCV's own L*a*b* values be fed into our conversion.
    lab.forEach<cv::Vec3f>([](cv::Vec3f& p, const int*) { p = {(p[0] - 50.0f) / 100.0f, p[1] / 110.0f, p[2] / 110.0f}; });
    return lab;
}

TEST(ColorAgainstOpenCv, ChannelPermutations) {
    const cv::Mat rgb = rgbPixels();
    const QuarnTensor t = tensorOf(rgb, colorRgb);
    cv::Mat expected;
    cv::cvtColor(rgb, expected, cv::COLOR_RGB2BGR);
    // The tolerance is exactly 0 because reordering channels moves values without any arithmetic.
    EXPECT_EQ(maxDifference(matOf(t.convertColorFormat(colorBgr, usual)), expected), 0.0);
    cv::cvtColor(rgb, expected, cv::COLOR_RGB2BGRA);  // alpha 1 for float images
    EXPECT_EQ(maxDifference(matOf(t.convertColorFormat(colorBgra, usual)), expected), 0.0);
    cv::cvtColor(expected, expected, cv::COLOR_BGRA2RGB);
    // expected now holds OpenCV's own way back from BGRA, so this compares two full round trips,
    // with the added alpha dropped again.
    EXPECT_EQ(maxDifference(matOf(t.convertColorFormat(colorBgra, usual).convertColorFormat(colorRgb, usual)), expected),
              0.0);

    cv::Mat gray(3, 4, CV_32FC1), grayRgb;
    cv::randu(gray, 0.0f, 1.0f);
    cv::cvtColor(gray, grayRgb, cv::COLOR_GRAY2RGB);
    // The "hwc" tensor {3, 4, 1} becomes {1, 1, 3, 4} first. In the expected sizes {1, 3, 3, 4}
    // the first 3 is therefore the channel count and the second the height.
    const QuarnTensor fromGray = tensorOf(gray, colorGray).convertOrder(orderBchw).convertColorFormat(colorRgb, usual);
    EXPECT_EQ(sizesOf(fromGray), (std::vector<std::int64_t>{1, 3, 3, 4}));
    EXPECT_EQ(fromGray.colorFormat, colorRgb);
    EXPECT_EQ(maxDifference(matOf(fromGray), grayRgb), 0.0);
}

TEST(ColorAgainstOpenCv, YcrcbAndLuma) {
    // OpenCV orders the channels Y, Cr, Cb; ours are Y, Cb, Cr. Constants 0.299/0.587/0.114,
    // 0.564, 0.713 and the offset 0.5 for floats are the same.
    const cv::Mat rgb = rgbPixels();
    cv::Mat ycrcb;
    cv::cvtColor(rgb, ycrcb, cv::COLOR_RGB2YCrCb);
    const QuarnTensor t = tensorOf(rgb, colorRgb);
    const QuarnTensor ours = t.convertColorFormat(colorYcrcb, usual);
    EXPECT_EQ(ours.colorFormat, colorYcrcb);
    EXPECT_EQ(ours.order, orderHwc);
    EXPECT_LT(maxDifference(matOf(ours), pickChannels(ycrcb, {0, 2, 1})), 2e-6);

    const QuarnTensor luma = t.convertColorFormat(colorLuma, usual);
    EXPECT_EQ(luma.colorFormat, colorLuma);
    EXPECT_EQ(sizesOf(luma), (std::vector<std::int64_t>{1, rgb.cols, 1}));
    EXPECT_LT(maxDifference(matOf(luma), pickChannels(ycrcb, {0})), 2e-6);
    // Luma must be bit for bit the Y plane of the full conversion. The order is "hwc", so the
    // channels are dimension 2.
    EXPECT_TRUE(luma.tensor.equal(ours.tensor.narrow(2, 0, 1)));
}

TEST(ColorAgainstOpenCv, XyzBothWays) {
    // OpenCV's XYZ conversions are linear: the sRGB curve is applied around them here.
    const cv::Mat rgb = rgbPixels();
    cv::Mat xyz;
    cv::cvtColor(decodeSrgb(rgb), xyz, cv::COLOR_RGB2XYZ);
    const QuarnTensor ours = tensorOf(rgb, colorRgb).convertColorFormat(colorXyz, usual);
    EXPECT_EQ(ours.colorFormat, colorXyz);
    EXPECT_LT(maxDifference(matOf(ours), xyz), 1e-5);

    cv::Mat linear;
    cv::cvtColor(xyz, linear, cv::COLOR_XYZ2RGB);
    // The way back starts from OpenCV's XYZ and not from ours, so an error in the forward
    // conversion cannot cancel out here.
    const QuarnTensor back = tensorOf(xyz, colorXyz).convertColorFormat(colorRgb, usual);
    EXPECT_EQ(back.colorFormat, colorRgb);
    EXPECT_LT(maxDifference(matOf(back), encodeSrgb(linear)), 1e-4);
    // The second comparison is with the original pixels. Without it, two inverses that were wrong
    // in the same way would still agree.
    EXPECT_LT(maxDifference(matOf(back), rgb), 1e-4);
}

TEST(ColorAgainstOpenCv, ScaledLabBothWays) {
    // OpenCV's Lab of linear rgb uses the same thresholds and D65 white (to 1e-5); its sRGB variant
    // interpolates a table (errors of 0.3), so the standard sRGB curve is applied here instead.
    const cv::Mat rgb = rgbPixels();
    cv::Mat lab;
    cv::cvtColor(decodeSrgb(rgb), lab, cv::COLOR_LRGB2Lab);
    const QuarnTensor ours = tensorOf(rgb, colorRgb).convertColorFormat(colorLab, usual);
    EXPECT_EQ(ours.colorFormat, colorLab);
    EXPECT_EQ(ours.order, orderHwc);
    // OpenCV's own float approximations (cube root, white point 0.950456) stay below 0.02.
    EXPECT_LT(maxDifference(unscaleLab(matOf(ours)), lab), 0.03);

    cv::Mat linearBack;
    cv::cvtColor(lab, linearBack, cv::COLOR_Lab2LRGB);
    const cv::Mat rgbBack = encodeSrgb(linearBack);
    // OpenCV's values are scaled first because the path from lab to rgb expects the scaled form
    // and undoes it with the same three parameters.
    const QuarnTensor back = tensorOf(scaleLab(lab), colorLab).convertColorFormat(colorRgb, usual);
    EXPECT_EQ(back.colorFormat, colorRgb);
    EXPECT_LT(maxDifference(matOf(back), rgbBack), 5e-4);
}

TEST(ColorAgainstOpenCv, PlainCieLabFromXyz) {
    // xyz to lab and back use CIE values without the scaling: OpenCV gets there through linear rgb.
    const cv::Mat rgb = rgbPixels();
    cv::Mat linear, xyz, lab;
    linear = decodeSrgb(rgb);
    cv::cvtColor(linear, xyz, cv::COLOR_RGB2XYZ);
    cv::cvtColor(linear, lab, cv::COLOR_LRGB2Lab);
    // The result is compared without unscaleLab: this path yields plain CIE values even though the
    // scales are passed in. The label colorLab thus covers two ranges, with white at L = 100 when
    // made from xyz and at 0.5 when made from rgb, so the two must not be mixed.
    const QuarnTensor ours = tensorOf(xyz, colorXyz).convertColorFormat(colorLab, usual);
    EXPECT_LT(maxDifference(matOf(ours), lab), 0.03);
    const QuarnTensor back = ours.convertColorFormat(colorXyz, usual);
    EXPECT_EQ(back.colorFormat, colorXyz);
    EXPECT_LT(maxDifference(matOf(back), xyz), 1e-4);
}

TEST(ColorByHand, PermutationsOfOnePixel) {
    // Three different values that float holds exactly, so each position in a result tells which
    // channel it came from.
    const QuarnTensor rgb = floats({0.5f, 0.25f, 1.0f}, {1, 1, 3}, orderHwc, colorRgb);
    const QuarnTensor bgr = rgb.convertColorFormat(colorBgr, usual);
    EXPECT_EQ(valuesOf(bgr), (std::vector<float>{1.0f, 0.25f, 0.5f}));
    EXPECT_EQ(bgr.colorFormat, colorBgr);
    const QuarnTensor brg = rgb.convertColorFormat(colorBrg, usual);
    EXPECT_EQ(valuesOf(brg), (std::vector<float>{1.0f, 0.5f, 0.25f}));
    // "brg" is a rotation and not its own inverse. Applying the same reordering again to b, r, g
    // would give g, b, r, so the way back needs its own channel list.
    const QuarnTensor back = brg.convertColorFormat(colorRgb, usual);
    EXPECT_EQ(valuesOf(back), (std::vector<float>{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(back.colorFormat, colorRgb);
    EXPECT_EQ(back.order, orderHwc);

    const QuarnTensor argb = rgb.convertColorFormat(colorArgb, usual);
    EXPECT_EQ(valuesOf(argb), (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(argb.order, orderBchw);
    // With a = 0.75, r = 0.5, g = 0.25 and b = 1, going from argb to bgra is a complete reversal
    // of the four channels.
    const QuarnTensor pixel = floats({0.75f, 0.5f, 0.25f, 1.0f}, {1, 1, 4}, orderHwc, colorArgb);
    EXPECT_EQ(valuesOf(pixel.convertColorFormat(colorBgra, usual)), (std::vector<float>{1.0f, 0.25f, 0.5f, 0.75f}));
}

TEST(ColorByHand, ResultOrders) {
    const QuarnTensor argb(at::rand({4, 6, 4}), orderHwc, colorArgb);
    const QuarnTensor rgb = argb.convertColorFormat(colorRgb, usual);
    // Dropping or adding alpha leaves the result in "bchw" whatever order came in, while taking
    // only the alpha plane or swapping three channels keeps the receiver's order. Callers that
    // need "hwc" have to convert again.
    EXPECT_EQ(rgb.order, orderBchw);
    EXPECT_EQ(sizesOf(rgb), (std::vector<std::int64_t>{1, 3, 4, 6}));
    EXPECT_EQ(rgb.colorFormat, colorRgb);
    const QuarnTensor alpha = argb.convertColorFormat(colorAlpha, usual);
    EXPECT_EQ(alpha.order, orderHwc);
    EXPECT_EQ(sizesOf(alpha), (std::vector<std::int64_t>{4, 6, 1}));
    EXPECT_EQ(alpha.colorFormat, colorAlpha);
    EXPECT_TRUE(alpha.tensor.equal(argb.tensor.narrow(2, 0, 1)));
    EXPECT_EQ(argb.convertColorFormat(colorBgra, usual).order, orderBchw);
    const QuarnTensor hwcRgb = rgb.convertOrder(orderHwc);
    EXPECT_EQ(hwcRgb.convertColorFormat(colorArgb, usual).order, orderBchw);
    EXPECT_EQ(hwcRgb.convertColorFormat(colorBgra, usual).order, orderBchw);
    EXPECT_EQ(hwcRgb.convertColorFormat(colorBgr, usual).order, orderHwc);
}

TEST(ColorByHand, WhiteAndLabChannels) {
    const QuarnTensor white = floats({1, 1, 1}, {1, 3, 1, 1}, orderBchw, colorRgb);
    const auto xyz = valuesOf(white.convertColorFormat(colorXyz, usual));
    // White has all three linear channels at 1, so X, Y and Z are the sums of the matrix rows,
    // which is the white point itself.
    EXPECT_NEAR(xyz[0], 0.950456, 1e-6);
    EXPECT_NEAR(xyz[1], 1.0, 1e-6);
    EXPECT_NEAR(xyz[2], 1.088754, 1e-6);
    const QuarnTensor lab = white.convertColorFormat(colorLab, usual);
    const auto scaled = valuesOf(lab);
    EXPECT_NEAR(scaled[0], 0.5, 1e-4);
    EXPECT_NEAR(scaled[1], 0.0, 1e-4);
    EXPECT_NEAR(scaled[2], 0.0, 1e-4);
    // Exact equality holds because lightness and ab are cut out of the scaled lab tensor without
    // being rescaled.
    EXPECT_EQ(valuesOf(lab.convertColorFormat(colorLightness, usual)), std::vector<float>{scaled[0]});
    EXPECT_EQ(valuesOf(lab.convertColorFormat(colorAb, usual)), (std::vector<float>{scaled[1], scaled[2]}));
    EXPECT_EQ(lab.convertColorFormat(colorAb, usual).colorFormat, colorAb);

    // Other scales: L' = (L - p1) / p0, a' = a / p2.
    const double other[3] = {50.0, 0.0, 10.0};
    // L is 100 for white, so L' = (100 - 0) / 50 = 2; with the usual scales it was 0.5.
    EXPECT_NEAR(valuesOf(white.convertColorFormat(colorLab, other))[0], 2.0, 1e-4);
}

// The selections against LibTorch's own index lists on the same tensor (what the conversions
// used before), on a batch of two.
TEST(ColorChannels, SelectionsGiveTheValuesOfIndexLists) {
    using at::indexing::Slice;
    const QuarnTensor argb(at::rand({2, 4, 3, 5}), orderBchw, colorArgb);
    // The lists cover a run of neighbours, a single channel, a full reversal, a reversal that
    // leaves out the last channel, and both rotations of three channels.
    const std::vector<std::vector<std::int64_t>> lists = {{1, 2, 3}, {0}, {3, 2, 1, 0}, {2, 1, 0}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& list : lists) {
        const QuarnTensor picked = pickChannels(argb, list, colorRgb);
        const at::Tensor expected = argb.tensor.index({Slice(), at::tensor(list, at::kLong)});
        EXPECT_TRUE(at::equal(picked.tensor, expected)) << ::testing::PrintToString(list);
        EXPECT_EQ(picked.colorFormat, colorRgb);
        EXPECT_EQ(picked.order, orderBchw);
    }
    for (const auto& [start, end] : std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 3}, {2, 3}}) {
        // The end is exclusive, so {1, 3} means channels 1 and 2. colorKeep leaves the argb label
        // in place although fewer channels remain.
        const QuarnTensor range = channelRange(argb, start, end, colorKeep);
        EXPECT_TRUE(at::equal(range.tensor, argb.tensor.index({Slice(), Slice(start, end)}))) << start << ".." << end;
        EXPECT_EQ(range.colorFormat, colorArgb);
    }
}

TEST(ColorRoundTrips, RgbThroughEveryFormatAndBack) {
    const QuarnTensor rgb = tensorOf(rgbPixels(), colorRgb);
    struct Row {
        ColorFormat format;
        double tolerance;
    };
    for (const Row row : {Row{colorArgb, 0}, Row{colorBgra, 0}, Row{colorBgr, 0}, Row{colorBrg, 0},
                          Row{colorLab, 2e-5}, Row{colorXyz, 2e-5}}) {
        const QuarnTensor there = rgb.convertColorFormat(row.format, usual);
        EXPECT_EQ(there.colorFormat, row.format);
        const QuarnTensor back = there.convertColorFormat(colorRgb, usual);
        EXPECT_EQ(back.colorFormat, colorRgb);
        // EXPECT_LE is needed for the rows with tolerance 0, since a strict comparison could never
        // pass there. Only the formats that involve arithmetic get a margin.
        EXPECT_LE(maxDifference(matOf(back), rgbPixels()), row.tolerance) << row.format;
    }
}

TEST(ColorDispatcher, SameFormatAndRefusals) {
    const QuarnTensor rgb(at::rand({4, 6, 3}), orderHwc, colorRgb);
    {
        LogCapture log;
        const QuarnTensor same = rgb.convertColorFormat(colorRgb, usual);
        EXPECT_TRUE(log.has(spdlog::level::debug, "return original"));
        // The messages print the enum values as numbers: rgb is 1 here and alpha is 2 further
        // down. Renumbering the enum would break these strings.
        EXPECT_TRUE(log.has(spdlog::level::trace, "convert color format 1 to 1"));
        EXPECT_TRUE(same.tensor.equal(rgb.tensor));
        EXPECT_EQ(same.order, orderHwc);
    }
    const QuarnTensor raw(at::rand({1, 1, 2, 2}), orderBchw, colorRaw);
    // Raw to raw succeeds, so the shortcut for equal formats is taken before raw data is refused.
    EXPECT_TRUE(raw.convertColorFormat(colorRaw, usual).tensor.equal(raw.tensor));
    expectFailureLogged([&] { raw.convertColorFormat(colorRgb, usual); }, "can't convert raw format");

    const QuarnTensor unset(at::rand({1, 3, 2, 2}), orderBchw, colorUnset);
    // Unset is in the list of targets on purpose: even unset to unset is refused, so this check
    // comes before the shortcut for equal formats.
    for (const auto target : {colorUnset, colorRgb, colorRaw})
        expectFailureLogged([&] { unset.convertColorFormat(target, usual); }, "can't convert not initialized tensor");

    const QuarnTensor alpha(at::rand({1, 1, 2, 2}), orderBchw, colorAlpha);
    {
        LogCapture log;
        EXPECT_THROW(alpha.convertColorFormat(colorRgb, usual), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::debug, "can't convert 2 to 1"));
        EXPECT_TRUE(log.has(spdlog::level::err, "can't convert format"));
    }
    // Orders are checked before colours.
    EXPECT_THROW(QuarnTensor(at::rand({2, 3}), orderWc, colorUnset).convertColorFormat(colorRgb, usual),
                 std::invalid_argument);
    // The alpha plane has batch 1, so a larger batch fails in LibTorch.
    EXPECT_THROW(QuarnTensor(at::rand({2, 3, 2, 2}), orderBchw, colorRgb).convertColorFormat(colorArgb, usual),
                 std::exception);
    // A null pointer for the scales is reported as a logged failure when the conversion needs
    // them, not dereferenced.
    expectFailureLogged([&] { rgb.convertColorFormat(colorLab, nullptr); }, "lab parameters missing");
}

}  // namespace
}  // namespace quarn
