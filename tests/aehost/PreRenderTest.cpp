// Pre-render: the frame's record, the input checkouts at the requested times, the output's
// flags, and the release of the record when the pre-render fails.
#include <string>

#include "AehostTestSupport.h"
#include "aehost/Rects.h"

namespace aehosttest {
namespace {

using PreRenderTest = HostLayerTest;

TEST_F(PreRenderTest, OffsetsGiveCheckoutIdsAndOnlyOffsetZeroSetsTheOutputSize) {
    // offsetAndId lists the checkouts in ascending order of offset, not in the order requested. In
    // these cases offset 0 has id 0, -k has 2k - 1 and k has 2k: -2 gives 3 and 2 gives 4. Id 0
    // stays unused when offset 0 is not requested.
    struct Case {
        std::vector<std::int32_t> offsets;
        std::vector<std::pair<std::int32_t, std::int32_t>> offsetAndId;
        std::size_t outputSizeSteps;
    };
    const Case cases[] = {
        {{0}, {{0, 0}}, 1},
        {{-1, 1}, {{-1, 1}, {1, 2}}, 0},
        {{0, -1, 1, -2, 2}, {{-2, 3}, {-1, 1}, {0, 0}, {1, 2}, {2, 4}}, 1},
    };
    for (const Case& c : cases) {
        makeHost();
        // With the layer starting at 0, the times around frame 10 (8 to 12) are not clipped, so
        // each checkout's time is exactly 10 plus its offset.
        host->composition().effectLayer().inPoint = {0, 30};
        beginSession();
        knobs().offsets = c.offsets;
        LogCapture log;
        host->renderFrame(10);
        // The output size comes from the checkout at offset 0, so the step runs once when that
        // offset is requested and not at all for {-1, 1}.
        EXPECT_EQ(log.count(level::trace, "run set output size"), c.outputSizeSteps);
        ASSERT_EQ(knobs().checkouts.size(), c.offsetAndId.size());
        for (std::size_t i = 0; i < c.offsetAndId.size(); ++i) {
            EXPECT_EQ(knobs().checkouts[i].offset, c.offsetAndId[i].first);
            EXPECT_EQ(knobs().checkouts[i].checkoutId, c.offsetAndId[i].second);
            EXPECT_EQ(knobs().checkouts[i].time, 10 + c.offsetAndId[i].first);
        }
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

TEST_F(PreRenderTest, NoRequestedTimeChecksNothingOutAndStillSucceeds) {
    makeHost();
    beginSession();
    // An empty request is valid for the pre-render, which must run to its end. The frame fails
    // only later, in the render command.
    knobs().offsets = {};
    LogCapture log;
    const FrameResult frame = host->renderFrame(0);
    EXPECT_TRUE(log.has(level::trace, "finished Pre Render"));
    EXPECT_FALSE(log.has(level::trace, "run set output size"));
    EXPECT_TRUE(knobs().checkouts.empty());
    EXPECT_EQ(frame.failedCommand, PF_Cmd_SMART_RENDER);  // the test effect needs its input
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(PreRenderTest, RequestedTimesAreClippedToTheLayer) {
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere}) {
        SCOPED_TRACE(app == HostApp::premiere ? "Premiere" : "After Effects");
        makeHost(app);
        auto& layer = host->composition().effectLayer();
        layer.timeScale = 30;
        // 5/15 of a second is 10/30, and the duration of 20/30 puts the layer's end at 30.
        layer.inPoint = {5, 15};      // 10 in the composition's scale
        layer.duration = {20, 30};
        beginSession();
        // Each pair is a requested time and its clipped time in After Effects: 4 is before the
        // layer and moves to 10, 15 is inside and stays, 40 is past the end and moves to 30. In
        // Premiere Pro the same times give 4, 15 and 20.
        const std::pair<A_long, A_long> times[] = {{4, 10}, {15, 15}, {40, 30}};
        for (const auto& [time, clipped] : times) {
            host->renderFrame(time);
            ASSERT_EQ(knobs().checkouts.size(), 1u);
            // Premiere Pro's span is 0 to the layer's duration whatever its in point.
            const A_long expected = app == HostApp::premiere ? std::min<A_long>(time, 20) : clipped;
            EXPECT_EQ(knobs().checkouts[0].time, expected) << time;
        }
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

TEST_F(PreRenderTest, ExtraPixelsRequestTheWholeLayer) {
    makeHost(HostApp::afterEffects, PF_PixelFormat_ARGB32, 10, 4);
    beginSession();
    knobs().extraPixels = true;
    const FrameResult frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    // The whole flag word is compared, so the extra-pixels flag must be the only one set.
    EXPECT_EQ(frame.preRenderFlags, PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS);
    EXPECT_EQ(knobs().checkouts.at(0).resultRect.right, 10);
    EXPECT_EQ(knobs().checkouts.at(0).resultRect.bottom, 4);
}

TEST_F(PreRenderTest, PremiereSizesTheCheckoutByTheRenderScale) {
    // Odd sizes make the rounding visible: at half scale 1921 x 3 is 960.5 x 1.5, and the request
    // must be 961 x 2. Truncation would lose the last column and row.
    makeHost(HostApp::premiere, PF_PixelFormat_ARGB32, 1921, 3);
    host->composition().effectLayer().downsampleX = {1, 2};
    host->composition().effectLayer().downsampleY = {1, 2};
    beginSession();
    host->composition().params().setCheckbox(deactivateIndex, false);  // no preview early out
    LogCapture log;
    ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    EXPECT_EQ(knobs().checkouts.at(0).resultRect.right, 961);
    EXPECT_EQ(knobs().checkouts.at(0).resultRect.bottom, 2);
    EXPECT_TRUE(log.has(level::trace, "PP request req 961, 2"));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(PreRenderTest, AFailureAfterTheRecordWentToTheHostReleasesIt) {
    // skip is the number of calls let through before the failure, and line is the error text that
    // shows which step stopped the pre-render.
    struct Case {
        const char* what;
        HostCall call;
        int skip;
        bool mixMasks;
        const char* line;
    };
    const Case cases[] = {
        {"input checkout", HostCall::checkoutLayer, 0, false, "error during checkout"},
        {"masks of the GUID mix-in", HostCall::maskByIndex, 0, true, "failed with 516. Return!"},
        {"layer state", HostCall::currentState, 0, false, "could not get layer state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeHost();
        // The mask gives the GUID mix-in something to look up; without one, the second case might
        // never reach its failing call. The other cases leave mixMasks off.
        host->composition().addMask(u"Tree", 100.0);
        beginSession();
        knobs().mixMasks = c.mixMasks;
        host->injectFailure(c.call, PF_Err_BAD_CALLBACK_PARAM, c.skip);
        LogCapture log;
        const FrameResult frame = host->renderFrame(0);
        EXPECT_EQ(frame.err, PF_Err_BAD_CALLBACK_PARAM);
        // The failure must belong to the pre-render command, so the host has not gone on to the
        // render.
        EXPECT_EQ(frame.failedCommand, PF_Cmd_SMART_PRE_RENDER);
        EXPECT_TRUE(log.has(level::err, c.line));
        // The next frame renders as usual, and nothing of the failed one is left behind.
        EXPECT_EQ(host->renderFrame(0).err, PF_Err_NONE);
        host->endSession();
        EXPECT_TRUE(noBreaches(*host));
    }
}

TEST_F(PreRenderTest, PremiereCheckoutFailuresAndLayersWithoutPixelsAreRefused) {
    makeHost(HostApp::premiere);
    beginSession();
    // The first checkout is "Action", then the seven performance values, then the input.
    host->injectFailure(HostCall::checkoutParam, PF_Err_OUT_OF_MEMORY, 8);
    LogCapture log;
    // Here the host's out-of-memory code is not passed on: a failed input checkout is reported as
    // PF_Err_BAD_CALLBACK_PARAM, unlike a failed read of the performance values, which keeps the
    // host's code.
    EXPECT_EQ(host->renderFrame(0).err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(log.has(level::err, "error during checkout"));

    // "Layer" shows no layer: its checkout has no world, and reading it fails cleanly.
    setAction(Action::layerParam);
    log.clear();
    const FrameResult frame = host->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(sameImage(*frame.output, heldFrame(*host, 0)));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST(RectUnion, GrowsTheDestinationToCoverTheSource) {
    struct Case {
        PF_LRect source, destination, expected;
    };
    // Covered in turn: an empty destination takes the source's bounds, a source reaching past one
    // side moves only that side (right goes from 10 to 20), a source of zero width inside the
    // destination changes nothing, and a source past two sides moves both (left to -4, bottom to
    // 12).
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 10, 10}},
        {{5, 5, 20, 8}, {0, 0, 10, 10}, {0, 0, 20, 10}},
        {{3, 3, 3, 9}, {0, 0, 10, 10}, {0, 0, 10, 10}},
        {{-4, 2, 1, 12}, {0, 0, 10, 10}, {-4, 0, 10, 12}},
    };
    for (const Case& c : cases) {
        // rectUnion updates its second argument in place, so it gets a copy and the table stays
        // constant.
        PF_LRect r = c.destination;
        quarn::rectUnion(c.source, r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

}  // namespace
}  // namespace aehosttest
