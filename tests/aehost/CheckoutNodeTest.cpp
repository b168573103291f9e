// The checkout node's identity: the host's state of the layer, its time, the render scale, the
// frame size and the GPU framework; never the checkout id.
#include "AehostTestSupport.h"

namespace aehosttest {
namespace {

using CheckoutNodeTest = HostLayerTest;

quarn::NodeHash inputHashAt(Host& host, A_long time) {
    knobs().hashes.clear();
    EXPECT_EQ(host.renderFrame(time).err, PF_Err_NONE);
    return knobs().hashes.at(0);
}

TEST_F(CheckoutNodeTest, HashFollowsLayerContentTimeAndRenderScale) {
    makeHost();
    host->composition().setLayerFrames(0, {gradient(8, 6, 0), gradient(8, 6, 1)});
    host->composition().setLayer(layerIndex, gradient(8, 6, 2));
    beginSession();
    setAction(Action::nodeHashes);

    const quarn::NodeHash first = inputHashAt(*host, 0);
    EXPECT_EQ(inputHashAt(*host, 0), first);
    EXPECT_NE(knobs().hashes.at(1), first);  // another layer's content

    EXPECT_NE(inputHashAt(*host, 1), first);  // the next frame of the input
    host->composition().effectLayer().downsampleX = {1, 2};
    EXPECT_NE(inputHashAt(*host, 0), first);
    host->composition().effectLayer().downsampleX = {1, 1};
    EXPECT_EQ(inputHashAt(*host, 0), first);

    host->composition().setLayer(0, gradient(8, 6, 0));  // same pixels, but new content to the host
    EXPECT_NE(inputHashAt(*host, 0), first);
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(CheckoutNodeTest, CheckoutsOfOneFrameHashEqualWhateverTheirIds) {
    makeHost();
    host->composition().setLayerFrames(0, {gradient(8, 6, 0), gradient(8, 6, 1), gradient(8, 6, 2)});
    beginSession();
    setAction(Action::nodeHashes);
    const quarn::NodeHash atOne = inputHashAt(*host, 1);
    // At time 0, offset 1 (id 2) checks out the frame at time 1 as well.
    knobs().offsets = {0, 1};
    knobs().hashes.clear();
    ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    EXPECT_NE(knobs().hashes.at(0), atOne);
    EXPECT_EQ(knobs().hashes.at(1), atOne);
}

TEST_F(CheckoutNodeTest, PremiereCheckoutsNeverShareAHash) {
    makeHost(HostApp::premiere);
    host->composition().setLayer(layerIndex, gradient(8, 6, 2));
    beginSession();
    setAction(Action::nodeHashes);
    const quarn::NodeHash first = inputHashAt(*host, 0);
    EXPECT_NE(knobs().hashes.at(1), first);
    EXPECT_NE(inputHashAt(*host, 0), first);
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

}  // namespace
}  // namespace aehosttest
