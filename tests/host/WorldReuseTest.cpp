// Frame after frame the host serves its worlds again; what a frame shows is only its own layer.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

using quarn::host::BreachKind;
using quarn::host::FrameResult;

struct ReuseCase {
    HostApp app;
    PF_PixelFormat format;
};

std::ostream& operator<<(std::ostream& os, const ReuseCase& c) {
    return os << (c.app == HostApp::premiere ? "Premiere" : "After Effects") << " format "
              << c.format;
}

class WorldReuse : public ::testing::TestWithParam<ReuseCase> {};

// A layer that changes between frames, a layer of several frames and a frame that shows the
// other layer: each output is the picture of its own frame, never one before it.
TEST_P(WorldReuse, EachFrameShowsItsOwnLayer) {
    const ReuseCase c = GetParam();
    auto host = loadTestPlugin(c.app, c.format);
    host->composition().setLayer(inputParam, gradient(9, 5, 0));
    beginSession(*host);
    const auto expectFrame = [&](A_long time, const Image& expected) {
        const FrameResult frame = host->renderFrame(time);
        ASSERT_EQ(frame.err, PF_Err_NONE);
        ASSERT_TRUE(frame.output);
        EXPECT_TRUE(sameImage(*frame.output, quantised(expected, c.format))) << "time " << time;
    };
    expectFrame(0, gradient(9, 5, 0));
    expectFrame(1, gradient(9, 5, 0));
    host->composition().setLayer(inputParam, gradient(9, 5, 1));
    expectFrame(2, gradient(9, 5, 1));
    std::vector<Image> clip{gradient(9, 5, 2), gradient(9, 5, 3), inverted(gradient(9, 5, 4))};
    host->composition().setLayerFrames(inputParam, clip);
    for (A_long time = 0; time < 3; ++time) expectFrame(time, clip[static_cast<std::size_t>(time)]);
    host->composition().setLayer(otherParam, gradient(9, 5, 5));
    expectFrame(0, gradient(9, 5, 5));
    host->composition().clearLayer(otherParam);
    expectFrame(1, clip[1]);
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

// A frame's output is read back only when asked for: one still unread when later frames render
// keeps its own pixels (its world is not served again while held), read on any thread.
TEST_P(WorldReuse, AnOutputReadAfterLaterFramesShowsItsOwnFrame) {
    const ReuseCase c = GetParam();
    auto host = loadTestPlugin(c.app, c.format);
    std::vector<Image> clip{gradient(9, 5, 0), gradient(9, 5, 1), inverted(gradient(9, 5, 2)), gradient(9, 5, 3)};
    host->composition().setLayerFrames(inputParam, clip);
    beginSession(*host);
    std::vector<FrameResult> frames;
    for (A_long time = 0; time < 4; ++time) {
        frames.push_back(host->renderFrame(time));
        ASSERT_EQ(frames.back().err, PF_Err_NONE);
        EXPECT_FALSE(frames.back().output.empty());
    }
    Image readElsewhere;
    std::thread reader([&] { readElsewhere = *frames[1].output; });
    reader.join();
    EXPECT_TRUE(sameImage(readElsewhere, quantised(clip[1], c.format)));
    for (std::size_t time = 4; time-- > 0;)
        EXPECT_TRUE(sameImage(*frames[time].output, quantised(clip[time], c.format))) << "time " << time;
    // Read and let go: the worlds serve the next frames again, which show their own pixels.
    frames.clear();
    for (A_long time = 0; time < 4; ++time) {
        const FrameResult frame = host->renderFrame(time);
        EXPECT_TRUE(sameImage(*frame.output, quantised(clip[static_cast<std::size_t>(time)], c.format)));
    }
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

// A plug-in that writes past its output every frame is caught every frame: a world it broke is
// not served again with its guards quietly mended.
TEST_P(WorldReuse, AnOverrunIsCaughtInEveryFrame) {
    const ReuseCase c = GetParam();
    auto host = loadTestPlugin(c.app, c.format);
    host->composition().setLayer(inputParam, gradient(9, 5));
    beginSession(*host, overrunWorld);
    for (A_long time = 0; time < 3; ++time) host->renderFrame(time);
    host->endSession();
    EXPECT_EQ(host->breaches().count(BreachKind::worldOverrun), 3u) << host->breaches().describe();
}

INSTANTIATE_TEST_SUITE_P(BothHosts, WorldReuse,
                         ::testing::Values(ReuseCase{HostApp::afterEffects, PF_PixelFormat_ARGB32},
                                           ReuseCase{HostApp::afterEffects, PF_PixelFormat_ARGB64},
                                           ReuseCase{HostApp::afterEffects, PF_PixelFormat_ARGB128},
                                           ReuseCase{HostApp::premiere, PF_PixelFormat_ARGB32},
                                           ReuseCase{HostApp::premiere, PF_PixelFormat_ARGB128}));

}  // namespace
}  // namespace hosttest
