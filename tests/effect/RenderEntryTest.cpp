/*
 * Calls the effect's render and compute directly with hand-made contexts. The render tests replace
 * the CUDA context calls with a counter of stale contexts, which shows for each host and GPU
 * framework whether contexts are popped. Log messages tell how far render got. The last test gives
 * compute a mode outside the known ones.
 */
#include <gtest/gtest.h>

#include <c10/core/GradMode.h>

#include <exception>
#include <string>
#include <variant>

#include "aehost/CommandContext.h"
#include "aehost/RenderArgs.h"
#include "effect/EffectArgs.h"
#include "effect/Velmora.h"
#include "platform/cuda/CudaContexts.h"
#include "support/LogCapture.h"

namespace quarn {
namespace {

namespace level = spdlog::level;

// A stand-in for the driver's context stack of the calling thread.
int staleContexts = 0;
// Only the address is used, as a non-null context while the counter is above zero.
int fakeContext = 0;
void* currentContext() { return staleContexts > 0 ? &fakeContext : nullptr; }
// Returns 0, which is success in CUDA, and stops at zero so that extra pops can't make the count
// negative.
int popContext() {
    if (staleContexts > 0) --staleContexts;
    return 0;
}

class RenderEntry : public ::testing::Test {
protected:
    // The setter hands back the calls it replaces; TearDown must restore them, or the fakes would
    // stay in place for later tests.
    void SetUp() override { previous_ = setCudaContextCalls({currentContext, popContext}); }
    void TearDown() override { setCudaContextCalls(previous_); }

    // A frame too small to compute, so that render stops after the context preparation and
    // the size check (without a frame record nothing is copied).
    RenderResult renderSmallFrame(A_long app, PF_GPU_Framework framework) {
        // The tests call this in a loop on one fixture, so the input and the context start afresh
        // each time.
        in_ = PF_InData{};
        in_.appl_id = app;
        in_.width = 32;
        in_.height = 32;
        // Full resolution, 1 / 1; the cleared struct would leave a zero denominator.
        in_.downsample_x = {1, 1};
        in_.downsample_y = {1, 1};
        context_ = CommandContext{};
        context_.inData = &in_;
        context_.gpuFramework = framework;
        return effect_.render(&context_);
    }

private:
    CudaContextCalls previous_;
    PF_InData in_{};
    CommandContext context_{};
    Velmora effect_;
};

TEST_F(RenderEntry, StaleCudaContextsArePoppedUnlessAfterEffectsRendersWithCuda) {
    const struct {
        A_long app;
        PF_GPU_Framework framework;
        // Contexts remaining out of the 2 set before each case: 0 means that all were popped, 2
        // that none was touched.
        int left;
    } cases[] = {
        {PF_ApplId_AFTER_EFFECTS, PF_GPU_Framework_NONE, 0},
        {PF_ApplId_AFTER_EFFECTS, PF_GPU_Framework_CUDA, 2},
        {PF_ApplId_PREMIERE, PF_GPU_Framework_CUDA, 0},
        {PF_ApplId_PREMIERE, PF_GPU_Framework_NONE, 0},
        // Premiere's frames never take the GPU framework into account.
        {PF_ApplId_PREMIERE, PF_GPU_Framework_OPENCL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.app) + " framework " + std::to_string(c.framework));
        staleContexts = 2;
        testing::LogCapture log;
        const RenderResult result = renderSmallFrame(c.app, c.framework);
        EXPECT_EQ(staleContexts, c.left);
        EXPECT_EQ(result.index(), renderResultWorld);
        // Shows that render got past the context preparation and reached the size check.
        EXPECT_TRUE(log.has(level::debug, "early out with small resolution"));
    }
}

TEST_F(RenderEntry, AnotherGpuFrameworkFailsBeforeAnyWork) {
    for (PF_GPU_Framework framework : {PF_GPU_Framework_OPENCL, PF_GPU_Framework_METAL}) {
        SCOPED_TRACE(framework);
        staleContexts = 2;
        testing::LogCapture log;
        EXPECT_THROW(renderSmallFrame(PF_ApplId_AFTER_EFFECTS, framework), std::exception);
        EXPECT_TRUE(log.has(level::err, "gpu framework not know in prepare cuda context"));
        EXPECT_FALSE(log.has(level::debug, "early out with small resolution"));
        // The untouched count shows that the failure comes before any context is popped.
        EXPECT_EQ(staleContexts, 2);
    }
}

TEST(Compute, AnUnknownModeGivesAnEmptyTensorAndLeavesGradientsOn) {
    RenderArgs frame;
    EffectArgs args;
    args.mode = 7;
    frame.effectArgs = &args;
    CommandContext context;
    context.renderArgs = &frame;
    const RenderResult result = Velmora().compute(&context);
    ASSERT_EQ(result.index(), renderResultTensor);
    EXPECT_FALSE(std::get<renderResultTensor>(result).tensor.defined());
    // Gradient mode belongs to the thread, so if compute left it off, later work on this thread
    // would run without gradients.
    EXPECT_TRUE(c10::GradMode::is_enabled());
}

}  // namespace
}  // namespace quarn
