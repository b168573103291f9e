/*
 * Drives a test plug-in through whole sessions in the host: set-up, frames, saving and set-down,
 * for After Effects and Premiere. Layers and parameters are set on the host's composition, and the
 * scenario parameter picks what the plug-in does in a frame. Results come back as a FrameResult,
 * as recorded messages and as the host's list of breaches, which most tests check last because
 * set-down can add to it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

using quarn::host::FrameResult;
using quarn::host::Outcome;
using quarn::host::outcomeOf;

// A wrong size is recorded as a failure but does not stop the function, so the copy has its own
// check and the result is then 0. Copying the bytes avoids reading an int from a byte buffer
// directly.
int flatValue(const Host& host) {
    int value = 0;
    EXPECT_EQ(host.flatSequenceData().size(), sizeof value);
    if (host.flatSequenceData().size() == sizeof value) std::memcpy(&value, host.flatSequenceData().data(), sizeof value);
    return value;
}

struct SessionCase {
    HostApp app;
    PF_PixelFormat format;
};

class Session : public ::testing::TestWithParam<SessionCase> {};

// A whole session: set-up, frames with and without the effect's inversion, saving, set-down;
// the plug-in reads and writes the padded worlds of each depth and leaves nothing behind.
TEST_P(Session, RendersFramesAndEndsClean) {
    const SessionCase c = GetParam();
    auto host = loadTestPlugin(c.app, c.format);
    // The odd width and height make rows whose length is not a round number of bytes, which helps
    // to show a mix-up of width and row length.
    const Image input = gradient(9, 5);
    host->composition().setLayer(inputParam, input);
    beginSession(*host);
    EXPECT_EQ(host->declaration().myVersion, PF_VERSION(1, 0, 0, PF_Stage_DEVELOP, 0));
    EXPECT_EQ(host->declaration().numParams, paramCount);
    const bool premiere = c.app == HostApp::premiere;
    EXPECT_FALSE(host->composition().params().visible(gainParam, premiere));

    const FrameResult plain = host->renderFrame(0);
    // These two checks end the test on failure, because the lines below dereference the output.
    ASSERT_EQ(plain.err, PF_Err_NONE);
    ASSERT_TRUE(plain.output);
    // The picture passes through a world of the tested depth, so it is compared with the input
    // rounded to that depth, not with the input itself.
    EXPECT_TRUE(sameImage(*plain.output, quantised(input, c.format)));
    const quarn::host::HostWorld* world = host->outputWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->format(), c.format);
    // The row must be longer than its 9 pixels. Without that padding, a plug-in that treats rows
    // as packed would still give the right picture and the test would not notice.
    EXPECT_GT(static_cast<std::size_t>(world->rowbytes()), 9 * quarn::host::bytesPerPixel(c.format));

    // Changing a value sends Update Params UI before the next frame: "Gain" shows with "Invert".
    host->composition().params().setCheckbox(invertParam, true);
    const FrameResult invertedFrame = host->renderFrame(1);
    ASSERT_EQ(invertedFrame.err, PF_Err_NONE);
    EXPECT_TRUE(host->composition().params().visible(gainParam, premiere));
    EXPECT_TRUE(sameImage(*invertedFrame.output, inverted(quantised(input, c.format))));
    EXPECT_NE(invertedFrame.identity, plain.identity);

    // Getting the flattened data makes a flat copy and leaves the live data in place, whereas
    // flattening replaces the live data. The set-up from flat data must then come before the next
    // frame, so that the plug-in has its sequence data again.
    ASSERT_EQ(host->getFlattenedSequenceData(), PF_Err_NONE);
    EXPECT_EQ(flatValue(*host), sequenceValue);
    EXPECT_TRUE(host->hasSequenceData());
    ASSERT_EQ(host->sequenceFlatten(), PF_Err_NONE);
    EXPECT_FALSE(host->hasSequenceData());
    ASSERT_EQ(host->sequenceResetup(), PF_Err_NONE);
    EXPECT_TRUE(host->hasSequenceData());
    EXPECT_EQ(host->renderFrame(2).err, PF_Err_NONE);
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

// The GPU format is not among these: a frame gets it only when the plug-in asks for it in
// pre-render, which has its own test below.
INSTANTIATE_TEST_SUITE_P(
    HostsAndDepths, Session,
    ::testing::Values(SessionCase{HostApp::afterEffects, PF_PixelFormat_ARGB32},
                      SessionCase{HostApp::afterEffects, PF_PixelFormat_ARGB64},
                      SessionCase{HostApp::afterEffects, PF_PixelFormat_ARGB128},
                      SessionCase{HostApp::premiere, PF_PixelFormat_ARGB32},
                      SessionCase{HostApp::premiere, PF_PixelFormat_ARGB64},
                      SessionCase{HostApp::premiere, PF_PixelFormat_ARGB128}));

// The host offers a GPU framework from the start, yet the first frame stays on the CPU. Only when
// the plug-in sets the GPU flag in pre-render does the second one run on the GPU.
TEST(AfterEffectsFrames, PreRenderDecidesRectsMixInAndTheGpuRender) {
    auto host = loadTestPlugin(HostApp::afterEffects, PF_PixelFormat_ARGB128, PF_GPU_Framework_CUDA);
    const Image input = gradient(6, 4);
    host->composition().setLayer(inputParam, input);
    beginSession(*host);
    const FrameResult cpu = host->renderFrame(0);
    ASSERT_EQ(cpu.err, PF_Err_NONE);
    EXPECT_FALSE(cpu.onGpu);
    EXPECT_EQ(cpu.resultRect.right, 6);
    EXPECT_EQ(cpu.resultRect.bottom, 4);
    // The mix-in is recorded as plain bytes, so the two expected numbers are viewed as bytes in
    // the machine's own order.
    const A_long mix[2] = {clean, 0};
    EXPECT_EQ(cpu.guidMixIn, std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(mix),
                                                       reinterpret_cast<const std::uint8_t*>(mix) + sizeof mix));

    host->composition().params().setPopup(scenarioParam, gpuRender);
    // Rendered at time 0 again, so the time cannot be what makes the two identities differ.
    const FrameResult gpu = host->renderFrame(0);
    ASSERT_EQ(gpu.err, PF_Err_NONE);
    EXPECT_TRUE(gpu.onGpu);
    EXPECT_EQ(gpu.preRenderFlags, PF_RenderOutputFlag_GPU_RENDER_POSSIBLE);
    EXPECT_EQ(host->outputWorld()->format(), PF_PixelFormat_GPU_BGRA128);
    // Float pixels need no rounding, so the output must equal the input exactly, even though the
    // world's channel order is BGRA and the picture's is ARGB.
    EXPECT_TRUE(sameImage(*gpu.output, input));
    EXPECT_NE(gpu.identity, cpu.identity);  // the mix-in changed
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

// The scenario is the one that reached the GPU above. Without a framework the same request must
// end as an ordinary float frame, not as an error.
TEST(AfterEffectsFrames, WithoutAGpuFrameworkTheFrameStaysOnTheCpu) {
    auto host = loadTestPlugin(HostApp::afterEffects, PF_PixelFormat_ARGB128, PF_GPU_Framework_NONE);
    host->composition().setLayer(inputParam, gradient(6, 4));
    beginSession(*host, gpuRender);
    const FrameResult frame = host->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_NONE);
    EXPECT_FALSE(frame.onGpu);
    EXPECT_EQ(host->outputWorld()->format(), PF_PixelFormat_ARGB128);
}

class BothHosts : public ::testing::TestWithParam<HostApp> {};

TEST_P(BothHosts, ALayerParameterAndTheRenderScaleReachThePlugin) {
    auto host = loadTestPlugin(GetParam(), PF_PixelFormat_ARGB64);
    // Another seed makes this picture differ from the input layer, so a matching output can only
    // have come from the layer parameter.
    const Image other = gradient(9, 5, 3);
    host->composition().setLayer(inputParam, gradient(9, 5));
    host->composition().setLayer(otherParam, other);
    host->composition().effectLayer().downsampleX = {1, 2};
    host->composition().effectLayer().downsampleY = {1, 2};
    beginSession(*host);
    const FrameResult frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    EXPECT_TRUE(sameImage(*frame.output, quantised(other.downsampled({1, 2}, {1, 2}), PF_PixelFormat_ARGB64)));
    // A scaled size rounds up: 9 / 2 = 4.5 gives 5 columns, and 5 / 2 = 2.5 gives 3 rows.
    EXPECT_EQ(frame.output->width, 5);
    EXPECT_EQ(frame.output->height, 3);
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

TEST_P(BothHosts, ACancelByTheUserReachesThePluginAsInterrupt) {
    auto host = loadTestPlugin(GetParam());
    host->composition().setLayer(inputParam, gradient(4, 4));
    beginSession(*host);
    // The argument counts progress calls from 1, and 0 turns the cancelling off again.
    host->cancelAtProgressCall(1);
    const FrameResult frame = host->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Interrupt_CANCEL);
    EXPECT_EQ(outcomeOf(frame.err), Outcome::cancelled);
    // A count of 1 shows that the plug-in stopped at the first call that told it of the cancel.
    EXPECT_EQ(host->progressCalls(), 1);
    host->cancelAtProgressCall(0);
    // The same session must still render after a cancelled frame, which a plug-in left in a
    // half-finished state would not manage.
    EXPECT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

TEST_P(BothHosts, ReportsTheLayerSpanAndThePluginPath) {
    auto host = loadTestPlugin(GetParam());
    host->composition().setLayer(inputParam, gradient(4, 4));
    host->composition().effectLayer().inPoint = {1, 2};     // 15 / 30
    host->composition().effectLayer().duration = {3, 1};    // 90 / 30
    beginSession(*host, reportTimeSpan);
    ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    ASSERT_FALSE(host->messages().empty());
    const bool premiere = GetParam() == HostApp::premiere;
    // After Effects passes the layer's own fractions. Premiere counts in thirtieths here: 3
    // seconds become 90/30, but the in-point reads 0 and not 15/30.
    EXPECT_EQ(host->messages().back().text, premiere ? "in=0/30 dur=90/30" : "in=1/2 dur=3/1");
    EXPECT_TRUE(host->messages().back().displayed);

    host->composition().params().setPopup(scenarioParam, reportPath);
    ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    // Messages from earlier frames stay in the list, so the last one is read.
    EXPECT_EQ(host->messages().back().text, host->options().pluginPath);
    EXPECT_NE(host->options().pluginPath.find("HostTestPlugin.quarnplugin"), std::string::npos);
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

// The four frames ask for times 1, 1, 0 and 7. The second finds frame 1 already read, and 7 is
// held to the last frame, 2, so the reader runs for 1, 0 and 2 in that order.
TEST_P(BothHosts, AReadLayerIsReadOnceForEachFrameItShows) {
    auto host = loadTestPlugin(GetParam());
    std::vector<std::size_t> reads;
    quarn::host::FrameReader reader{5, 3, 3, [&](std::size_t frame) {
                                        reads.push_back(frame);
                                        // The seed depends on the frame, so every frame has its
                                        // own picture and a wrong one shows in the comparison.
                                        return gradient(5, 3, static_cast<int>(frame) + 1);
                                    }};
    host->composition().setLayer(inputParam, gradient(5, 3));
    host->composition().setLayerReader(otherParam, reader);
    beginSession(*host);
    // Time 7 is after the third frame: it shows the last one.
    for (const auto& [time, shown] : {std::pair{1, 1}, {1, 1}, {0, 0}, {7, 2}}) {
        const FrameResult frame = host->renderFrame(time);
        ASSERT_EQ(frame.err, PF_Err_NONE);
        EXPECT_TRUE(sameImage(*frame.output, quantised(gradient(5, 3, shown + 1), PF_PixelFormat_ARGB32)))
            << time;
    }
    EXPECT_EQ(reads, (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

INSTANTIATE_TEST_SUITE_P(Hosts, BothHosts, ::testing::Values(HostApp::afterEffects, HostApp::premiere));

// The state of the input layer a reportState frame reports.
std::string stateAt(Host& host, A_long time) {
    // The session must have been begun with the reportState scenario, since the last message is
    // taken to be this frame's report. A failed render is recorded as a test failure but does not
    // stop the function.
    EXPECT_EQ(host.renderFrame(time).err, PF_Err_NONE);
    return host.messages().back().text;
}

TEST(LayerState, EqualForTheSameFrameOfTheSamePicturesOnly) {
    auto host = loadTestPlugin();
    // Frame 2 has a different picture from frame 0, while frame 1 repeats the picture of frame 0.
    std::vector<Image> frames{gradient(4, 4, 1), gradient(4, 4, 1), gradient(4, 4, 2)};
    host->composition().setLayerFrames(inputParam, frames);
    beginSession(*host, reportState);
    const std::string first = stateAt(*host, 0);
    EXPECT_EQ(stateAt(*host, 0), first);
    EXPECT_NE(stateAt(*host, 2), first);
    host->composition().setLayerFrames(inputParam, frames);  // the same pixels, set anew
    // Setting the layer again gives a new state even for equal pixels, so a state stands for one
    // setting of the layer and not for its content.
    EXPECT_NE(stateAt(*host, 0), first);
    EXPECT_TRUE(noBreaches(*host));
}

TEST(LayerState, AReadLayerHasAStateForEachFrameAndReadsAheadOfARender) {
    auto host = loadTestPlugin();
    int reads = 0;
    // The count goes up before the throw, so a failed read counts too.
    const auto read = [&](std::size_t frame) {
        ++reads;
        if (frame == 2) throw std::runtime_error("frame 2 is gone");
        return gradient(4, 4, 1);  // equal pictures, still other frames
    };
    host->composition().setLayerReader(inputParam, {4, 4, 3, read});
    EXPECT_EQ(host->composition().effectLayer().width, 4);
    beginSession(*host, reportState);
    const std::string first = stateAt(*host, 0);
    EXPECT_NE(stateAt(*host, 1), first);
    host->composition().readFramesAt(1);
    // The renders at times 0 and 1 made the two reads. Reading ahead at time 1 finds its frame
    // there and adds none.
    EXPECT_EQ(reads, 2) << "frame 1 was read already";
    // A frame that cannot be read fails the read ahead, before any command sees it.
    EXPECT_THROW(host->composition().readFramesAt(2), std::runtime_error);
    EXPECT_TRUE(noBreaches(*host));

    // A reader without frames, without width or without a function is refused when it is set, not
    // at the first frame that needs it.
    for (const quarn::host::FrameReader& bad :
         {quarn::host::FrameReader{4, 4, 0, read}, quarn::host::FrameReader{0, 4, 1, read},
          quarn::host::FrameReader{4, 4, 1, nullptr}})
        EXPECT_THROW(host->composition().setLayerReader(otherParam, bad), std::invalid_argument);
}

// Global set-up is the only command sent before About, so the text must not depend on parameters
// or sequence data. The plug-in's line break is a single carriage return and is kept as it is.
TEST(About, LeavesItsTextWithoutTheDisplayFlag) {
    auto host = loadTestPlugin();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->about(), PF_Err_NONE);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0].text, "Host Test v1.0\rexercises the host");
    EXPECT_FALSE(host->messages()[0].displayed);
    EXPECT_EQ(host->messages()[0].command, PF_Cmd_ABOUT);
    EXPECT_TRUE(noBreaches(*host));
}

TEST(SavedProject, ANewInstanceStartsFromTheFlatData) {
    std::vector<std::uint8_t> saved;
    {
        auto host = loadTestPlugin();
        beginSession(*host);
        ASSERT_EQ(host->sequenceFlatten(), PF_Err_NONE);
        // Copied out because the first host ends with this block, and its flat data with it.
        saved = host->flatSequenceData();
        EXPECT_EQ(host->endSession(), PF_Err_NONE);
        EXPECT_TRUE(noBreaches(*host));
    }
    auto host = loadTestPlugin();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    // The flat data must be in place before the set-up from it, which here takes the place of a
    // new sequence set-up. The value read back can then only have come from the first host's
    // session.
    host->setFlatSequenceData(saved);
    ASSERT_EQ(host->sequenceResetup(), PF_Err_NONE);
    ASSERT_EQ(host->getFlattenedSequenceData(), PF_Err_NONE);
    EXPECT_EQ(flatValue(*host), sequenceValue);
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

TEST(InjectedFailures, ReachThePluginAsTheHostsCodes) {
    auto host = loadTestPlugin();
    host->composition().setLayer(inputParam, gradient(4, 4));
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    // The last argument is the number of calls let through first: two parameters are added and the
    // third call fails.
    host->injectFailure(quarn::host::HostCall::addParam, PF_Err_OUT_OF_MEMORY, 2);
    EXPECT_EQ(host->paramsSetup(), PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(host->composition().params().count(), 3);  // the input and the two added before
    // The failure was used up by that one call, so running the same command again succeeds.
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    ASSERT_EQ(host->sequenceSetup(), PF_Err_NONE);
    // Without a count, the very next call of this kind fails. The frame then reports both the code
    // and the command that was running.
    host->injectFailure(quarn::host::HostCall::checkoutLayerPixels, PF_Err_OUT_OF_MEMORY);
    const FrameResult frame = host->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(frame.failedCommand, PF_Cmd_SMART_RENDER);
    // A new handle comes back as a pointer, with no room for an error code, so none is given here.
    // The plug-in itself turns the missing handle into the out-of-memory code.
    host->injectFailure(quarn::host::HostCall::newHandle, PF_Err_NONE);
    EXPECT_EQ(host->renderFrame(0).err, PF_Err_OUT_OF_MEMORY);  // the plug-in's frame record
    // A set-down without breaches shows that the plug-in gave back what it held on each of the
    // failed paths.
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

}  // namespace
}  // namespace hosttest
