#include <gtest/gtest.h>

#include "ModesTestSupport.h"
#include "effect/FrameInterpolationPipeline.h"

namespace quarn {
namespace {

using namespace modestest;

TEST(FrameChoice, NearEitherEndTheLayerItself) {
    const struct {
        float timestep;
        FrameChoice expected;
    } cases[] = {
        {0.0f, FrameChoice::layer0},   {0.0009f, FrameChoice::layer0}, {0.001f, FrameChoice::model},
        {0.5f, FrameChoice::model},    {0.989f, FrameChoice::model},   {0.99f, FrameChoice::layer1},
        {0.991f, FrameChoice::layer1}, {1.0f, FrameChoice::layer1},
    };
    // 0.001 as f32 lies just above 0.001 and 0.99 just above 0.99.
    for (const auto& c : cases) EXPECT_EQ(frameChoice(c.timestep), c.expected) << c.timestep;
}

// "if" is (1 - t) a + t b; sizes that are no multiples of 32 are padded for it and cut back to
// layer "0"'s size.
TEST(InterpolationGraph, IsTheWeightedMeanOfTheLayersAtTheirSize) {
    useStandInModels();
    auto a = randomImage({1, 4, 50, 70}, 21, colorArgb);
    auto b = randomImage({1, 4, 50, 70}, 22, colorArgb);
    const at::Tensor ta = evaluated(a).slice(1, 1, 4);
    const at::Tensor tb = evaluated(b).slice(1, 1, 4);
    for (double t : {0.5, 0.25}) {
        SCOPED_TRACE(t);
        const at::Tensor result = evaluated(interpolationGraph(a, b, t, RunFlags{}, InferenceOptions{}));
        const at::Tensor expected = (1.0 - t) * ta + t * tb;
        ASSERT_EQ(result.sizes(), expected.sizes());
        EXPECT_LT(maxAbsDifference(result, expected), 1e-6);
    }
}

}  // namespace
}  // namespace quarn
