/*
 * Checks noise graphs that generate a sinusoid, shape it by scale, multiplicator and addition, or
 * derive a row from a layer image. The expected values are worked out with ATen outside the graph,
 * and the noise is a 1 x n row.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include <cmath>

#include "EffectTestSupport.h"
#include "effect/NoiseGraph.h"

namespace quarn {
namespace {

using effecttest::evaluateTensor;

at::Tensor generated(std::int32_t n, std::int32_t seed, float offset) {
    return evaluateTensor(generatedNoiseGraph(n, seed, offset, deviceCpu)).tensor;
}

TEST(GeneratedNoise, IsASinusoidWithTheSeedAsFrequency) {
    for (std::int32_t seed : {1, 2, 37}) {
        SCOPED_TRACE(seed);
        const QuarnTensor noise = evaluateTensor(generatedNoiseGraph(128, seed, 0.0f, deviceCpu));
        ASSERT_EQ(noise.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 128}));
        EXPECT_EQ(noise.order, orderBc);
        EXPECT_EQ(noise.tensor.scalar_type(), at::kFloat);
        // Sample i is sin(2 pi * seed * i / 128): with seed 1, sample 32 is a quarter turn and
        // gives 1. The phase is computed in double and only the result is rounded to float.
        const at::Tensor expected =
            at::sin(at::arange(128, at::kDouble) * (seed * 2.0 * M_PI / 128.0)).toType(at::kFloat).unsqueeze(0);
        EXPECT_TRUE(at::allclose(noise.tensor, expected, 1e-5, 1e-5));
    }
}

TEST(GeneratedNoise, OneTurnOfOffsetLoopsAndHalfATurnNegates) {
    const at::Tensor start = generated(512, 3, 0.0f);
    // The offset counts turns, so 1 adds 2 pi and 0.5 adds pi, which flips the sign.
    EXPECT_TRUE(at::allclose(generated(512, 3, 1.0f), start, 1e-4, 1e-4));
    EXPECT_TRUE(at::allclose(generated(512, 3, 0.5f), -start, 1e-4, 1e-4));
    EXPECT_FALSE(at::allclose(generated(512, 3, 0.25f), start, 1e-2, 1e-2));
}

TEST(NoiseShaping, ScaleMultiplicatorAndAddition) {
    const at::Tensor base = generated(128, 1, 0.0f);
    // The shaping is noise * scale * (1 + mul) + add. In the last check a sample of 1 becomes 1 *
    // 0.5 * 2 - 0.25 = 0.75.
    auto shaped = [](float scale, float mul, float add) {
        return evaluateTensor(shapeNoiseGraph(generatedNoiseGraph(128, 1, 0.0f, deviceCpu), scale, mul, add)).tensor;
    };
    // Variety 0 %: only the addition is left.
    EXPECT_TRUE(at::allclose(shaped(0.0f, 0.0f, 0.7f), at::full({1, 128}, 0.7f)));
    // Multiplicator -1 makes the factor zero.
    EXPECT_TRUE(at::allclose(shaped(1.0f, -1.0f, 0.0f), at::zeros({1, 128})));
    EXPECT_TRUE(at::allclose(shaped(0.5f, 1.0f, -0.25f), base * 0.5 * 2.0 - 0.25, 1e-6, 1e-6));
}

TEST(LayerNoise, SqueezesTheChannelSumIntoMinusOneToOne) {
    const auto layer = effecttest::randomImage({1, 4, 90, 160}, 11, colorArgb);
    const at::Tensor argb = evaluateTensor(effecttest::randomImage({1, 4, 90, 160}, 11, colorArgb)).tensor;
    const QuarnTensor noise = evaluateTensor(layerNoiseGraph(layer, 128));
    ASSERT_EQ(noise.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 128}));
    EXPECT_EQ(noise.order, orderBc);

    // The slice leaves out channel 0, alpha. Keeping the summed dimension gives the four
    // dimensions that the 2D resize needs.
    const at::Tensor sum = argb.slice(1, 1, 4).sum({1}, true);
    const at::Tensor row = at::_upsample_bilinear2d_aa(sum, {1, 128}, false).view({1, 128});
    // The lowest sample maps to 0 and the highest to 1, then to -1 and 1. A constant row would
    // divide by zero here, so the input needs some variation.
    const at::Tensor unit = (row - row.min()) / (row.max() - row.min());
    EXPECT_TRUE(at::allclose(noise.tensor, unit * 2.0 - 1.0, 1e-5, 1e-5));
    EXPECT_FLOAT_EQ(noise.tensor.min().item<float>(), -1.0f);
    EXPECT_FLOAT_EQ(noise.tensor.max().item<float>(), 1.0f);
}

}  // namespace
}  // namespace quarn
