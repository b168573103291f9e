/*
 * Checks how class inputs, pairs of class number and influence, become the 1 by 1000 content
 * tensor. The helper classVector takes the whole path: it accumulates the weights and their sum,
 * builds the graph with or without normalizing, applies multiplier and addition, and evaluates it
 * on the CPU. Expected tensors come from oneHot, and two tests also look at the accumulated sum
 * itself.
 */
#include <gtest/gtest.h>

#include <ATen/ATen.h>

#include <vector>

#include "EffectTestSupport.h"
#include "effect/EffectArgs.h"
#include "effect/GenerativePipeline.h"

namespace quarn {
namespace {

// With the default mul and add the weights pass through unchanged.
at::Tensor classVector(const std::vector<ClassInput>& inputs, bool normalize, float mul = 1.0f, float add = 0.0f) {
    const ClassWeights weights = accumulateClassWeights(inputs.data(), static_cast<std::int32_t>(inputs.size()));
    const QuarnTensor t =
        effecttest::evaluateTensor(shapeContentGraph(classVectorGraph(weights, normalize, deviceCpu), mul, add));
    EXPECT_EQ(t.order, orderBc);
    EXPECT_EQ(t.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 1000}));
    return t.tensor;
}

// Entries use the tensor's zero-based index while ClassInput counts classes from 1, so class 948
// is expected at 947. Several entries may be given.
at::Tensor oneHot(std::vector<std::pair<int, float>> entries) {
    at::Tensor t = at::zeros({1, 1000});
    for (const auto& [index, value] : entries) t[0][index] = value;
    return t;
}

TEST(ClassVector, SingleClassAtFullInfluence) {
    for (bool normalize : {false, true}) {
        SCOPED_TRACE(normalize);
        EXPECT_TRUE(at::equal(classVector({{948, 1.0f}}, normalize), oneHot({{947, 1.0f}})));
    }
}

TEST(ClassVector, OneClassChosenTwiceAccumulatesAndNormalizes) {
    // The influences add up to 0.5 at index 4; normalizing divides by that sum and gives 1.
    const std::vector<ClassInput> inputs{{5, 0.3f}, {5, 0.2f}};
    EXPECT_TRUE(at::allclose(classVector(inputs, false), oneHot({{4, 0.5f}})));
    EXPECT_TRUE(at::allclose(classVector(inputs, true), oneHot({{4, 1.0f}})));
    const ClassWeights weights = accumulateClassWeights(inputs.data(), 2);
    EXPECT_FLOAT_EQ(weights.sum, 0.5f);
}

TEST(ClassVector, WithoutNormalizeEachClassKeepsItsWeight) {
    EXPECT_TRUE(at::equal(classVector({{1, 1.0f}, {1000, 1.0f}}, false), oneHot({{0, 1.0f}, {999, 1.0f}})));
    EXPECT_TRUE(at::allclose(classVector({{1, 1.0f}, {1000, 1.0f}}, true), oneHot({{0, 0.5f}, {999, 0.5f}})));
}

TEST(ClassVector, ContentMultiplicatorAndAddition) {
    EXPECT_TRUE(at::equal(classVector({{948, 1.0f}}, true, 0.0f, 0.0f), at::zeros({1, 1000})));
    // 0.5 * 2 + 0.25 gives 1.25 at index 2. The addition reaches every element, so the others
    // become 0.25.
    EXPECT_TRUE(at::allclose(classVector({{3, 0.5f}}, false, 2.0f, 0.25f), oneHot({{2, 1.0f}}) + 0.25));
}

TEST(ClassVector, NormalizeWithoutInfluenceLeavesZeros) {
    // The sum is 0 here, and dividing by it would fill the tensor with NaN, which at::equal never
    // accepts.
    const at::Tensor v = classVector({{7, 0.0f}, {8, 0.0f}}, true);
    EXPECT_TRUE(at::equal(v, at::zeros({1, 1000})));
}

TEST(ClassVector, ClassNumbersOutsideTheCatalogueAreSkipped) {
    // Only class 2 is valid. Had the others entered the sum, it would be 3.5 and the normalized
    // weight about 0.14 instead of 1.
    const std::vector<ClassInput> inputs{{0, 1.0f}, {1001, 1.0f}, {-5, 1.0f}, {2, 0.5f}};
    const ClassWeights weights = accumulateClassWeights(inputs.data(), 4);
    EXPECT_FLOAT_EQ(weights.sum, 0.5f);
    EXPECT_TRUE(at::allclose(classVector(inputs, true), oneHot({{1, 1.0f}})));
}

}  // namespace
}  // namespace quarn
