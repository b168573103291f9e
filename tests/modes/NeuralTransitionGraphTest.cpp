/*
 * Checks the Neural Transition from its arithmetic up to the whole graph. The first tests pin the
 * working sizes, the normalised factors and the mixing weight to numbers worked out by hand. The
 * blend tests then feed the same random layers to the graph and to the pixel-space oracle and
 * compare the two pictures. A last test turns superresolution on and checks that the output keeps
 * its size but not its exact pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModesTestSupport.h"
#include "effect/NeuralTransitionPipeline.h"

namespace quarn {
namespace {

using namespace modestest;

struct SizeCase {
    std::int32_t width, height;
    TransitionSizes expected;
};

TEST(TransitionSizes, LongerSideAt64And512InMultiplesOf8) {
    // Scaling the longer side of 1000 x 124 to 64 leaves 7.936 for the other, which rounds down to
    // 0; at 512 it is 63.488, which rounds down to 56. The portrait case mirrors the landscape
    // one, so a mix-up of width and height shows.
    const SizeCase cases[] = {
        {1920, 1080, {64, 32, 512, 288}},  // h64 = 36 rounded down
        {1080, 1920, {32, 64, 288, 512}},
        {1000, 1000, {64, 64, 512, 512}},  // 0.064 and 0.512 as f32 still give whole sides
        {1000, 125, {64, 8, 512, 64}},     // 8 : 1 still works
        {1000, 124, {64, 0, 512, 56}},     // a little flatter: the coarse height is 0
        {128, 96, {64, 48, 512, 384}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const TransitionSizes s = transitionSizes(c.width, c.height);
        EXPECT_EQ(s.w64, c.expected.w64);
        EXPECT_EQ(s.h64, c.expected.h64);
        EXPECT_EQ(s.w512, c.expected.w512);
        EXPECT_EQ(s.h512, c.expected.h512);
    }
}

TEST(TransitionFactors, NormalisedByTheirSum) {
    // The sum is 0.75, so 0.5 becomes 2/3 and 0.25 becomes 1/3, while a layer without influence
    // stays at exactly 0.
    std::vector<float> factors{0.5f, 0.25f, 0.0f};
    normaliseFactors(factors);
    EXPECT_FLOAT_EQ(factors[0], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(factors[1], 1.0f / 3.0f);
    EXPECT_EQ(factors[2], 0.0f);

    std::vector<float> none{0.0f, 0.0f};
    normaliseFactors(none);  // no division by 0: nothing to show
    EXPECT_EQ(none, (std::vector<float>{0.0f, 0.0f}));
}

TEST(TransitionFactors, MixingWeightGrowsWithTheStrongestLayer) {
    // The weight is (2t - 1)^2 with t the largest factor, held to at least 0.5. So 0.4 counts as
    // 0.5 and gives 0, and 0.6 gives 0.2^2 = 0.04 wherever it stands in the list. The tolerance is
    // there because 0.6 has no exact float.
    EXPECT_DOUBLE_EQ(mixingWeight({0.5f, 0.5f}), 0.0);
    EXPECT_DOUBLE_EQ(mixingWeight({0.3f, 0.3f, 0.4f}), 0.0);
    EXPECT_NEAR(mixingWeight({0.75f, 0.25f}), 0.25, 1e-7);
    EXPECT_NEAR(mixingWeight({0.4f, 0.6f}), 0.04, 1e-7);
    EXPECT_DOUBLE_EQ(mixingWeight({1.0f}), 1.0);
}

// Blends of the graph against their pixel-space oracle.
struct BlendCase {
    const char* name;
    std::vector<float> factors;
    bool blocky;
    float detailNoise;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlendCase; otherwise a failure prints the parameter's raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class TransitionBlend : public ::testing::TestWithParam<BlendCase> {
protected:
    void SetUp() override { useStandInModels(); }
};

TEST_P(TransitionBlend, EqualsTheBlendInPixelSpace) {
    const BlendCase& c = GetParam();
    // These give 64 x 48 and 512 x 384, both in the exact 4 : 3 shape, so no rounding of sizes
    // enters the comparison.
    constexpr std::int32_t width = 128, height = 96;
    TransitionSettings settings;
    settings.sizes = transitionSizes(width, height);
    settings.width = width;
    settings.height = height;
    settings.blocky = c.blocky;
    settings.latentDetailNoise = c.detailNoise;

    std::vector<TransitionLayer> layers;
    std::vector<at::Tensor> colours;
    for (std::size_t i = 0; i < c.factors.size(); ++i) {
        // Layers arrive in argb, as the host's worlds do; the blend uses their colour.
        auto layer = randomImage({1, 4, height, width}, static_cast<std::int32_t>(11 + i), colorArgb);
        // Channel 0 is alpha; 1 to 3 are the rgb the oracle expects.
        colours.push_back(evaluated(layer).slice(1, 1, 4));
        layers.push_back({layer, c.factors[i], static_cast<std::int32_t>(i), nullptr});
    }
    // The oracle adds up the weighted layers without dividing by the sum. That is a mean only
    // because the factors of each case add up to 1, which a new case has to keep.
    const at::Tensor expected = transitionOracle(colours, c.factors, width, height, c.blocky, c.detailNoise);
    const at::Tensor result = evaluated(transitionGraph(layers, settings, RunFlags{}, InferenceOptions{}));
    ASSERT_EQ(result.sizes(), expected.sizes());
    EXPECT_LT(maxAbsDifference(result, expected), 1e-4);
}

// The cases reach both ends of the mix: "one" has weight 1 and shows the fine branch alone, the
// two with a largest factor of 0.5 show the coarse branch alone with its noise at full strength,
// and "dominant" mixes in a quarter of the fine one. The names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Blends, TransitionBlend,
                         ::testing::Values(BlendCase{"dominant", {0.75f, 0.25f}, false, 0.0f},
                                           BlendCase{"even_blocky_noisy", {0.5f, 0.5f}, true, 0.25f},
                                           BlendCase{"three", {0.5f, 0.3f, 0.2f}, false, 0.1f},
                                           BlendCase{"one", {1.0f}, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransitionGraph, SuperresolutionStillEndsAtTheOutputSize) {
    useStandInModels();
    constexpr std::int32_t width = 128, height = 96;
    TransitionSettings settings;
    settings.sizes = transitionSizes(width, height);
    settings.width = width;
    settings.height = height;
    std::vector<TransitionLayer> layers{{randomImage({1, 3, height, width}, 5, colorRgb), 0.6f, 0, nullptr},
                                        {randomImage({1, 3, height, width}, 6, colorRgb), 0.4f, 1, nullptr}};
    const at::Tensor plain = evaluated(transitionGraph(layers, settings, RunFlags{}, InferenceOptions{}));
    settings.superresolution = true;
    const at::Tensor enlarged = evaluated(transitionGraph(layers, settings, RunFlags{}, InferenceOptions{}));
    ASSERT_EQ(enlarged.sizes(), plain.sizes());
    // "rsda" keeps every 4 x 4 block's mean, so shrunk back to the output the two are close.
    EXPECT_LT((enlarged - plain).abs().mean().item<double>(), 0.02);
    // Without this the test would also pass if the superresolution setting had no effect.
    EXPECT_GT(maxAbsDifference(enlarged, plain), 0.0);
}

}  // namespace
}  // namespace quarn
