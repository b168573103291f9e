// The render commands: render post, the preview early out of Premiere Pro, the clean-up of
// every checkout on every path, and the GPU paths driven with host memory.
#include <cstring>

#include "AehostTestSupport.h"
#include "aehost/LayerPixels.h"
#include "platform/cuda/CudaCopy.h"

namespace aehosttest {
namespace {

using RenderTest = HostLayerTest;

TEST_F(RenderTest, RoundTripsInEveryDepthWithRowPadding) {
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere})
        for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
            SCOPED_TRACE(format);
            makeHost(app, format, 13, 5);
            // With 3 extra pixels a row of 13 takes up 16, so code that steps by width instead of
            // row bytes would shift every row after the first.
            host->options().rowPaddingPixels = 3;
            beginSession();
            const FrameResult frame = host->renderFrame(0);
            ASSERT_EQ(frame.err, PF_Err_NONE);
            EXPECT_TRUE(sameImage(*frame.output, heldFrame(*host, 0)));
            // The session ends before the breaches are read, so whatever is still held after the
            // last command counts too.
            host->endSession();
            EXPECT_TRUE(noBreaches(*host));
        }
}

TEST_F(RenderTest, AnArithmeticNodeBetweenCheckoutAndOutput) {
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
        makeHost(HostApp::afterEffects, format, 9, 4);
        beginSession();
        setAction(Action::half);
        const FrameResult frame = host->renderFrame(0);
        ASSERT_EQ(frame.err, PF_Err_NONE);
        // The expected image starts from the frame as the host holds it, so the rounding of the
        // input to its depth is already included before halving.
        Image expected = heldFrame(*host, 0);
        for (float& v : expected.argb) v *= 0.5f;
        // 8-bit: k / 255 halved and written back truncates to floor(k / 2).
        const float step = format == PF_PixelFormat_ARGB32 ? 1.0f / 255.0f : 0.0f;
        EXPECT_TRUE(sameImage(*frame.output, quantised(expected, format), step + 1e-6f)) << format;
    }
}

TEST_F(RenderTest, AWorldResultIsNotWrittenAgain) {
    makeHost();
    beginSession();
    setAction(Action::copyInput);
    LogCapture log;
    const FrameResult frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    EXPECT_TRUE(sameImage(*frame.output, heldFrame(*host, 0)));
    // The picture would look the same after a second write, so only the missing copy message
    // proves that there was none.
    EXPECT_FALSE(log.has(level::trace, "copy with cpu"));
    EXPECT_TRUE(log.has(level::trace, "finished render post"));
}

TEST_F(RenderTest, PremierePreviewWithPrerenderingOffCopiesTheInput) {
    makeHost(HostApp::premiere, PF_PixelFormat_ARGB32, 16, 8);
    beginSession();
    // Halving would darken the picture, so an output equal to the input cannot have come from the
    // graph.
    setAction(Action::half);
    // At one half in both directions the 16 x 8 frame is expected as 8 x 4.
    host->composition().effectLayer().downsampleX = {1, 2};
    host->composition().effectLayer().downsampleY = {1, 2};
    LogCapture log;
    FrameResult frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    EXPECT_TRUE(log.has(level::debug, "early out on preview"));
    EXPECT_EQ(knobs().renders, 0);
    EXPECT_TRUE(sameImage(*frame.output, heldFrame(*host, 0).downsampled({1, 2}, {1, 2})));

    // A failing copy is the frame's failure.
    host->injectFailure(HostCall::copy, PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(host->renderFrame(0).err, PF_Err_OUT_OF_MEMORY);

    // Back at full size the same host and settings must reach the graph.
    host->composition().effectLayer().downsampleX = {1, 1};
    host->composition().effectLayer().downsampleY = {1, 1};
    // The captured messages of the preview frames have to go, or the check for a missing early out
    // would find theirs.
    log.clear();
    frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    EXPECT_FALSE(log.has(level::debug, "early out on preview"));
    // The count is 1 because neither preview frame above, copied or failed, reached the graph.
    EXPECT_EQ(knobs().renders, 1);
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(RenderTest, AfterEffectsRendersPreviewsWhateverPrerendering) {
    makeHost(HostApp::afterEffects, PF_PixelFormat_ARGB32, 16, 8);
    beginSession();
    // The checkbox and the half scale are set together, and the graph still runs once, unlike the
    // Premiere Pro preview above.
    host->composition().params().setCheckbox(deactivateIndex, true);
    host->composition().effectLayer().downsampleX = {1, 2};
    ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    EXPECT_EQ(knobs().renders, 1);
}

// Layer parameters that the effect's record holds are given back like the input: checked in
// after a smart render, checked in with their world copies freed in Premiere Pro.
TEST_F(RenderTest, EveryLayerOfTheFrameIsGivenBackOnEveryPath) {
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere})
        for (Action action : {Action::layerParam, Action::plainFailure, Action::nodeHashes}) {
            SCOPED_TRACE(action);
            makeHost(app);
            host->composition().setLayer(layerIndex, gradient(8, 6, 3));
            beginSession();
            setAction(action);
            const FrameResult frame = host->renderFrame(0);
            EXPECT_EQ(frame.err, action == Action::plainFailure ? PF_Err_BAD_CALLBACK_PARAM : PF_Err_NONE);
            // Only this action outputs the layer's pixels. The other two are here for their error
            // code and their clean-up.
            if (action == Action::layerParam) {
                EXPECT_TRUE(sameImage(*frame.output, heldFrame(*host, layerIndex)));
            }
            host->endSession();
            EXPECT_TRUE(noBreaches(*host));
        }
}

TEST_F(RenderTest, ACancelDuringTheGraphStillEndsTheFrame) {
    makeHost();
    beginSession();
    setAction(Action::half);
    // The render's own check comes first; the graph asks before and after each node.
    host->cancelAtProgressCall(3);
    EXPECT_EQ(host->renderFrame(0).err, PF_Interrupt_CANCEL);
    host->cancelAtProgressCall(0);
    // A full frame on the same host shows that the cancelled one left nothing behind that blocks
    // the next.
    EXPECT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(RenderTest, PixelCheckoutReportsBecomeTheirExceptions) {
    // Each pair is the code the host reports and the code the frame returns. Cancel and out of
    // memory pass through unchanged, while the third becomes the general failure.
    const std::pair<PF_Err, PF_Err> cases[] = {
        {PF_Interrupt_CANCEL, PF_Interrupt_CANCEL},
        {PF_Err_OUT_OF_MEMORY, PF_Err_OUT_OF_MEMORY},
        {PF_Err_INTERNAL_STRUCT_DAMAGED, PF_Err_BAD_CALLBACK_PARAM},
    };
    for (const auto& [reported, returned] : cases) {
        makeHost();
        beginSession();
        host->injectFailure(HostCall::checkoutLayerPixels, reported, 0, -1);
        LogCapture log;
        EXPECT_EQ(host->renderFrame(0).err, returned) << reported;
        if (reported == PF_Err_INTERNAL_STRUCT_DAMAGED) {
            EXPECT_TRUE(log.has(level::err, "unknown checkout exception"));
        }
        // The injected failure is removed first, so the session ends on a host that works normally
        // again.
        host->clearFailures();
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

// A host that counts pixel checkouts and hands out one world.
int pixelCheckouts = 0;
// The callback is a plain function pointer and cannot capture, so the counter and the world are
// shared at namespace scope.
PF_EffectWorld countedWorld{};
PF_Err countPixelCheckout(PF_ProgPtr, A_long, PF_EffectWorld** pixels) {
    ++pixelCheckouts;
    *pixels = &countedWorld;
    return PF_Err_NONE;
}

TEST(LayerPixels, ASmartCheckoutIsCheckedOutOnceAndAParameterCheckoutNever) {
    PF_Pixel8 pixel{};
    countedWorld.data = &pixel;
    PF_SmartRenderCallbacks callbacks{};
    callbacks.checkout_layer_pixels = countPixelCheckout;
    PF_SmartRenderExtra extra{};
    extra.cb = &callbacks;
    PF_InData in{};
    quarn::CommandContext context;
    context.inData = &in;
    context.extra = &extra;

    // Reset here because the counter outlives the test when it is repeated in one process.
    pixelCheckouts = 0;
    quarn::LayerCheckout smart;
    smart.smart = 1;
    EXPECT_TRUE(quarn::hasLayerPixels(&context, smart));
    // The second call must be answered from the world stored in the checkout, which is why the
    // count below stays at 1.
    EXPECT_TRUE(quarn::hasLayerPixels(&context, smart));
    EXPECT_EQ(smart.world, &countedWorld);
    EXPECT_EQ(pixelCheckouts, 1);

    quarn::LayerCheckout param;  // Premiere Pro's: its world came with the parameter
    EXPECT_FALSE(quarn::hasLayerPixels(&context, param));
    EXPECT_EQ(pixelCheckouts, 1);
}

// Stands in for the device copy, which works because the test host's GPU worlds are ordinary
// memory. Returning 0 reports success.
int hostMemoryCopy(void* destination, const void* source, std::size_t bytes) {
    std::memcpy(destination, source, bytes);
    return 0;
}

// Replaces the device copy function for the length of one test. The function is shared by the
// whole process, so the previous one is put back in TearDown, before the base class cleans up, or
// later tests would copy through this one.
class GpuRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        previous_ = quarn::setDeviceCopyFunction(hostMemoryCopy);
    }
    void TearDown() override {
        quarn::setDeviceCopyFunction(previous_);
        RenderTest::TearDown();
    }
    // Framework and padding are set before the session begins. The CPU format stays 8-bit, so a
    // float result can only have come through the GPU worlds.
    void makeGpuHost(PF_GPU_Framework framework) {
        makeHost(HostApp::afterEffects, PF_PixelFormat_ARGB32, 11, 5);
        host->options().gpuFramework = framework;
        host->options().rowPaddingPixels = 2;
        beginSession();
        knobs().forceGpu = true;
    }

private:
    quarn::DeviceCopyFunction previous_ = nullptr;
};

TEST_F(GpuRenderTest, GpuWorldsGoInAndOutThroughDeviceMemory) {
    makeGpuHost(PF_GPU_Framework_CUDA);
    LogCapture log;
    FrameResult frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    EXPECT_TRUE(frame.onGpu);
    EXPECT_TRUE(log.has(level::info, "create tensor from gpu world"));
    EXPECT_TRUE(log.has(level::trace, "copy with cuda"));
    // GPU worlds hold float channels whatever the depth of the CPU worlds.
    const Image& input = host->composition().layer(0)->frames[0];
    EXPECT_TRUE(sameImage(*frame.output, input));

    // The second frame returns a world instead of a tensor, and it must stay on the GPU with the
    // same pixels.
    setAction(Action::copyInput);
    frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    EXPECT_TRUE(frame.onGpu);
    EXPECT_TRUE(sameImage(*frame.output, input));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(GpuRenderTest, AnotherFrameworkFailsTheWriteBack) {
    makeGpuHost(PF_GPU_Framework_OPENCL);
    LogCapture log;
    const FrameResult frame = host->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_BAD_CALLBACK_PARAM);
    // The first message names the step that failed and the second the reason. The frame itself
    // returns just the general failure code.
    EXPECT_TRUE(log.has(level::err, "could not copy tensor back to world"));
    EXPECT_TRUE(log.has(level::err, "framework not known"));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(GpuRenderTest, FailingDeviceMemoryQueriesAreFailures) {
    makeGpuHost(PF_GPU_Framework_CUDA);
    // The input's memory is asked first, then the output's for the write-back.
    host->injectFailure(HostCall::gpuWorldData, PF_Err_BAD_CALLBACK_PARAM, 1);
    LogCapture log;
    EXPECT_EQ(host->renderFrame(0).err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(log.has(level::err, "could not get gpu world memory"));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

}  // namespace
}  // namespace aehosttest
