/*
 * Checks fitImageGraph by fitting a square 256 x 256 image into outputs of several shapes and
 * comparing the result with ATen resizes of the same image. fitted() runs the graph and
 * square256() supplies the input for the expected values; both use seed 5 and the same sizes, so
 * change them together. Resized pixels may differ by 1e-5, while padding and image alpha are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include "EffectTestSupport.h"
#include "effect/FitToOutput.h"

namespace quarn {
namespace {

using effecttest::evaluateTensor;
using effecttest::randomImage;
using effecttest::resizedOracle;

const at::Tensor& square256() {
    static const at::Tensor image = evaluateTensor(randomImage({1, 3, 256, 256}, 5)).tensor;
    return image;
}

QuarnTensor fitted(std::int32_t width, std::int32_t height, std::int32_t scaling, std::int32_t interpolation = 1) {
    return evaluateTensor(fitImageGraph(randomImage({1, 3, 256, 256}, 5), width, height, scaling, interpolation,
                                        deviceCpu));
}

// Alpha goes first because it is channel 0 in ARGB.
at::Tensor withOpaqueAlpha(const at::Tensor& rgb) {
    return at::cat({at::ones({1, 1, rgb.size(2), rgb.size(3)}), rgb}, 1);
}

TEST(FitToOutput, InsideLetterboxesWithTransparentColumns) {
    const QuarnTensor out = fitted(1920, 1080, scalingInside);
    ASSERT_EQ(out.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 4, 1080, 1920}));
    EXPECT_EQ(out.colorFormat, colorArgb);
    const at::Tensor square = withOpaqueAlpha(resizedOracle(square256(), 1080, 1080, interpBilinear));
    // The smaller ratio, 1080 / 256, wins, so the image becomes 1080 x 1080. The 840 spare columns
    // split into 420 on each side, which leaves the image in columns 420 to 1499.
    EXPECT_TRUE(at::allclose(out.tensor.slice(3, 420, 1500), square, 1e-5, 1e-5));
    EXPECT_EQ(out.tensor.slice(3, 0, 420).abs().max().item<float>(), 0.0f);
    EXPECT_EQ(out.tensor.slice(3, 1500, 1920).abs().max().item<float>(), 0.0f);
}

TEST(FitToOutput, InsideOddMarginGoesAfterTheImage) {
    const QuarnTensor wide = fitted(1001, 1000, scalingInside);
    ASSERT_EQ(wide.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 4, 1000, 1001}));
    // select(3, 0) drops the width dimension, so select(1, 0) still picks alpha. The one spare
    // column halves to 0 before the image and 1 after it.
    EXPECT_EQ(wide.tensor.select(3, 0).select(1, 0).min().item<float>(), 1.0f);  // image alpha
    EXPECT_EQ(wide.tensor.select(3, 1000).abs().max().item<float>(), 0.0f);

    const QuarnTensor tall = fitted(1000, 1001, scalingInside);
    ASSERT_EQ(tall.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 4, 1001, 1000}));
    EXPECT_EQ(tall.tensor.select(2, 1000).abs().max().item<float>(), 0.0f);
    EXPECT_EQ(tall.tensor.select(2, 0).select(1, 0).min().item<float>(), 1.0f);
}

TEST(FitToOutput, OutsideCoversAndCutsCentred) {
    const QuarnTensor wide = fitted(1920, 1080, scalingOutside);
    ASSERT_EQ(wide.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 3, 1080, 1920}));
    EXPECT_EQ(wide.colorFormat, colorRgb);
    const at::Tensor big = resizedOracle(square256(), 1920, 1920, interpBilinear);
    // The larger ratio, 1920 / 256, gives a 1920 x 1920 image; (1920 - 1080) / 2 = 420 rows are
    // cut at the top and as many at the bottom.
    EXPECT_TRUE(at::allclose(wide.tensor, big.slice(2, 420, 1500), 1e-5, 1e-5));

    const QuarnTensor tall = fitted(1000, 1001, scalingOutside);
    ASSERT_EQ(tall.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 3, 1001, 1000}));
    const at::Tensor tallBig = resizedOracle(square256(), 1001, 1001, interpBilinear);
    // One column too many: half of it rounds down to 0, so the cut starts at column 0 and drops
    // the last one.
    EXPECT_TRUE(at::allclose(tall.tensor, tallBig.slice(3, 0, 1000), 1e-5, 1e-5));
}

TEST(FitToOutput, FitStretchesAndSquareOutputsOnlyResize) {
    const QuarnTensor stretched = fitted(1920, 1080, scalingFit);
    EXPECT_TRUE(at::allclose(stretched.tensor, resizedOracle(square256(), 1080, 1920, interpBilinear), 1e-5, 1e-5));
    // Both ratios are equal for a square output, so every scaling value, even the plain 7, must
    // give the same resize without an added alpha channel.
    for (std::int32_t scaling : {scalingInside, scalingOutside, scalingFit, 7}) {
        SCOPED_TRACE(scaling);
        const QuarnTensor square = fitted(300, 300, scaling);
        EXPECT_EQ(square.colorFormat, colorRgb);
        EXPECT_TRUE(at::allclose(square.tensor, resizedOracle(square256(), 300, 300, interpBilinear), 1e-5, 1e-5));
    }
}

TEST(FitToOutput, InterpolationChoosesTheResampling) {
    const struct {
        std::int32_t interpolation;
        InterpolationMode mode;
    } cases[] = {{0, interpNearest}, {1, interpBilinear}, {2, interpBicubic}, {9, interpNearest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interpolation);
        const QuarnTensor out = fitted(700, 500, scalingFit, c.interpolation);
        // The oracle takes height before width, so a 700 x 500 output is compared with 500, 700.
        EXPECT_TRUE(at::allclose(out.tensor, resizedOracle(square256(), 500, 700, c.mode), 1e-5, 1e-5));
    }
}

}  // namespace
}  // namespace quarn
