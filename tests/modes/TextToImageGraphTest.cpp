#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModesTestSupport.h"
#include "effect/GenerativePipeline.h"
#include "effect/NoiseGraph.h"
#include "effect/PromptFilter.h"
#include "effect/TextToImagePipeline.h"

namespace quarn {
namespace {

using namespace modestest;

TEST(MaskWeights, OpacityOverTheTotal) {
    const std::vector<double> two = maskWeights({{"a", 100.0f}, {"b", 50.0f}});
    // The total is 150, so the weights are 100/150 and 50/150. A single mask gets 1 whatever its
    // opacity, and 50 of 250 gives 0.2.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0], 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(two[1], 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(maskWeights({{"a", 30.0f}})[0], 1.0, 1e-12);
    const std::vector<double> three = maskWeights({{"a", 100.0f}, {"b", 100.0f}, {"c", 50.0f}});
    EXPECT_NEAR(three[2], 0.2, 1e-12);
}

class TextToImageGraph : public ::testing::Test {
protected:
    void SetUp() override {
        useStandInModels();
        // Has to run before a test builds an image graph, because image() passes these options on.
        useGeneratorOptions(options);
    }

    // Every argument is fixed. The exact comparisons below need the same noise from each call.
    std::shared_ptr<NodeOp> noise() const {
        return shapeNoiseGraph(generatedNoiseGraph(512, 3, 0.0f, deviceCpu), 1.0f, 0.0f, 0.0f);
    }
    std::shared_ptr<NodeOp> embedding(const std::vector<WeightedPrompt>& prompts) const {
        return textEmbeddingGraph(prompts, 1.0f, 0.0f, flags);
    }
    at::Tensor image(const std::vector<WeightedPrompt>& prompts, bool superresolution = false,
                     bool keying = false) const {
        return evaluated(textImageGraph(noise(), embedding(prompts), superresolution, keying, flags, options));
    }

    RunFlags flags;
    InferenceOptions options;
};

TEST_F(TextToImageGraph, EmbeddingHasUnitLength) {
    const at::Tensor e = evaluated(embedding({{"a red tree", 2.0 / 3.0}, {"a blue sea", 1.0 / 3.0}}));
    ASSERT_EQ(e.sizes(), (std::vector<std::int64_t>{1, 512}));
    // A weighted mean of two different unit vectors is shorter than 1, so this holds only if the
    // length is restored after mixing.
    EXPECT_NEAR(e.norm().item<double>(), 1.0, 1e-5);
}

TEST_F(TextToImageGraph, DifferentPromptsGiveDifferentPictures) {
    const at::Tensor tree = image({{"a red tree", 1.0}});
    const at::Tensor sea = image({{"a blue sea at night", 1.0}});
    ASSERT_EQ(tree.sizes(), (std::vector<std::int64_t>{1, 3, 256, 256}));
    EXPECT_GE(tree.min().item<double>(), 0.0);
    EXPECT_LE(tree.max().item<double>(), 1.0);
    EXPECT_GT((tree - sea).abs().mean().item<double>(), 0.02);
    // The mix of both lies elsewhere again.
    const at::Tensor both = image({{"a red tree", 0.5}, {"a blue sea at night", 0.5}});
    // The bound is lower than the one above because the mix already holds half of this prompt.
    EXPECT_GT((both - tree).abs().mean().item<double>(), 0.01);
}

TEST_F(TextToImageGraph, ABlockedWordTheFilterRemovesChangesNothing) {
    // The blanks on both sides of the word stay, giving "a red  tree" with two. The pictures must
    // be equal all the same, so the extra blank may not reach the encoder's result.
    const std::string filtered = filterPrompt("a red kill tree");
    ASSERT_NE(filtered, "a red kill tree");
    EXPECT_TRUE(image({{filtered, 1.0}}).equal(image({{"a red tree", 1.0}})));
}

TEST_F(TextToImageGraph, AnEmptiedPromptIsStillEncoded) {
    // The filter leaves an empty string. Scaling to unit length would give NaN if the encoding
    // were all zeros, hence the check for finite values.
    const at::Tensor e = evaluated(embedding({{filterPrompt("murder"), 1.0}}));
    EXPECT_EQ(e.sizes(), (std::vector<std::int64_t>{1, 512}));
    EXPECT_TRUE(at::isfinite(e).all().item<bool>());
}

TEST_F(TextToImageGraph, SuperresolutionGives1024) {
    const at::Tensor enlarged = image({{"a red tree", 1.0}}, true);
    ASSERT_EQ(enlarged.sizes(), (std::vector<std::int64_t>{1, 3, 1024, 1024}));
    // "rsda" keeps every 4 x 4 block's mean.
    const at::Tensor pooled = at::avg_pool2d(enlarged, 4);
    // Pooling 4 x 4 brings 1024 back to 256, the size of the plain picture.
    EXPECT_LT(maxAbsDifference(pooled, image({{"a red tree", 1.0}})), 1e-4);
}

// The stand-in keyer: the weighted distance of every pixel from the mean of the border (weights
// for the channels b, r, g), smoothed 3 x 3, plus a tiny ramp along the width.
at::Tensor keyerOracle(const at::Tensor& k) {
    const std::int64_t h = k.size(2), w = k.size(3);
    // Each select drops its dimension, so the positions along all four edges end up in dimension 2
    // and can be joined even if h and w differ. The corners count twice.
    const at::Tensor border = at::cat({k.select(2, 0), k.select(2, h - 1), k.select(3, 0), k.select(3, w - 1)}, 2);
    const at::Tensor background = border.mean(2).view({k.size(0), 3, 1, 1});
    const at::Tensor weights = at::tensor(std::vector<float>{0.6f, 0.3f, 0.1f}).view({1, 3, 1, 1});
    const at::Tensor distance = at::sqrt((weights * (k - background).pow(2)).sum(1, true) + 1e-8);
    // One replicated pixel on each side keeps the size: 256 + 2 - 3 + 1 = 256.
    const at::Tensor smooth = at::avg_pool2d(at::replication_pad2d(distance, {1, 1, 1, 1}), 3, 1);
    // The ramp climbs from 0 to just under 0.001, so even an evenly coloured picture has a maximum
    // above its minimum and the stretch to [0, 1] doesn't divide by 0.
    return smooth + at::arange(w, at::kFloat).view({1, 1, 1, w}) * (1e-3 / static_cast<double>(w));
}

TEST_F(TextToImageGraph, KeyingPutsTheNormalisedMatteInFront) {
    const std::vector<WeightedPrompt> prompt{{"a red tree", 1.0}};
    const at::Tensor base = image(prompt);
    const at::Tensor colour = image(prompt, true);
    const at::Tensor keyed = image(prompt, true, true);
    ASSERT_EQ(keyed.sizes(), (std::vector<std::int64_t>{1, 4, 1024, 1024}));
    // Channel 0 is the matte, 1 to 3 the colour, which keying must leave exactly as it was.
    EXPECT_TRUE(keyed.slice(1, 1, 4).equal(colour));

    // The key is found on the 256 x 256 image, centred on 0 and in brg order, stretched onto
    // [0, 1] by its own extremes, then resized to the picture.
    const at::Tensor brg = (base - 0.5).index_select(1, at::tensor(std::vector<std::int64_t>{2, 0, 1}));
    at::Tensor matte = keyerOracle(brg);
    matte = ((matte - matte.min()) / (matte.max() - matte.min())).clamp(0.0, 1.0);
    const at::Tensor expected = resizedOracle(matte, 1024, 1024, interpBilinear);
    EXPECT_LT(maxAbsDifference(keyed.slice(1, 0, 1), expected), 1e-4);
    // Bilinear resizing may average the extreme pixels with their neighbours, so the ends are only
    // nearly 0 and 1.
    EXPECT_LT(keyed.slice(1, 0, 1).min().item<double>(), 0.01);
    EXPECT_GT(keyed.slice(1, 0, 1).max().item<double>(), 0.99);
}

}  // namespace
}  // namespace quarn
