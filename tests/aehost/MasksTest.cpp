// Masks of the effect's layer: read with their names and opacities at a time, every reference
// given back; a new named mask added.
#include <string>
#include <vector>

#include "AehostTestSupport.h"

namespace aehosttest {
namespace {

using MasksTest = HostLayerTest;

// Clears the collected masks first, so the result belongs to this one render. The error check does
// not stop the test.
std::vector<quarn::MaskInfo> masksAt(Host& host, A_long time) {
    knobs().masks.clear();
    EXPECT_EQ(host.renderFrame(time).err, PF_Err_NONE);
    return knobs().masks;
}

TEST_F(MasksTest, VisibleMasksInOrderWithNamesAndOpacitiesAtTheCurrentTime) {
    makeHost();
    // At 30 units per second, time 15 is half a second, where the fading mask is halfway between
    // its keys at 50 percent. At time 0 it stands at 0 and is left out like the hidden one.
    host->composition().effectLayer().timeScale = 30;
    host->composition().addMask(u"Tree", 100.0);
    host->composition().addMask(u"Hidden", 0.0);
    host->composition().addMask(u"B\u00e4ume", 50.0);
    auto& fading = host->composition().addMask(u"Fading", 0.0);
    fading.opacityKeys = {{0.0, 0.0}, {1.0, 100.0}};
    beginSession();
    setAction(Action::collectMasks);

    auto masks = masksAt(*host, 0);
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[0].name, "Tree");
    EXPECT_FLOAT_EQ(masks[0].opacity, 100.0f);
    // The second character is expected as the single byte E4, not as a two-byte UTF-8 sequence.
    EXPECT_EQ(masks[1].name, std::string("\x42\xE4\x75\x6D\x65"));
    EXPECT_FLOAT_EQ(masks[1].opacity, 50.0f);

    masks = masksAt(*host, 15);
    ASSERT_EQ(masks.size(), 3u);
    EXPECT_EQ(masks[2].name, "Fading");
    EXPECT_FLOAT_EQ(masks[2].opacity, 50.0f);
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

// A failing mask count is treated like a layer without masks, and the render still succeeds.
TEST_F(MasksTest, NoMasksOrAFailingCountGiveNone) {
    makeHost();
    beginSession();
    setAction(Action::collectMasks);
    EXPECT_TRUE(masksAt(*host, 0).empty());
    host->composition().addMask(u"Tree", 100.0);
    host->injectFailure(HostCall::numPaths, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(masksAt(*host, 0).empty());
    // The injected failure applied to one call only, so the next render finds the mask again.
    EXPECT_EQ(masksAt(*host, 0).size(), 1u);
}

TEST_F(MasksTest, AFailureHalfwayGivesEveryReferenceBack) {
    const HostCall calls[] = {HostCall::maskStream, HostCall::parentStream, HostCall::streamValue,
                              HostCall::streamName};
    for (HostCall call : calls) {
        // A new host for each call keeps the breaches of one failure apart from those of the next.
        makeHost();
        host->composition().addMask(u"Tree", 100.0);
        host->composition().addMask(u"Bush", 100.0);
        beginSession();
        setAction(Action::collectMasks);
        // The second mask's call fails, after the first mask went through.
        host->injectFailure(call, PF_Err_BAD_CALLBACK_PARAM, 1);
        LogCapture log;
        // Unlike a failing count, a failure while reading a mask fails the whole render with the
        // host's code, 516 in the log.
        EXPECT_EQ(host->renderFrame(0).err, PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_TRUE(log.has(level::err, "failed with 516. Return!"));
        host->endSession();
        EXPECT_TRUE(noBreaches(*host)) << static_cast<int>(call);
    }
}

// With mixMasks on, two renders of unchanged masks must give the same 32 bytes. Changing only the
// opacity, from 100 to 60, must change them, or a host could reuse a frame made with the old
// masks.
TEST_F(MasksTest, TheMasksEnterTheRenderIdentity) {
    makeHost();
    auto& mask = host->composition().addMask(u"Tree", 100.0);
    beginSession();
    knobs().mixMasks = true;
    const FrameResult first = host->renderFrame(0);
    ASSERT_EQ(first.guidMixIn.size(), 32u);
    EXPECT_EQ(host->renderFrame(0).guidMixIn, first.guidMixIn);
    mask.setOpacity(60.0);
    EXPECT_NE(host->renderFrame(0).guidMixIn, first.guidMixIn);
}

// Clicking the effect's button adds the mask. The checks read the host's own record of it, so they
// cover what was really stored and not only the return code.
TEST_F(MasksTest, ANewMaskIsNamedVisibleClosedAndModeNone) {
    makeHost();
    beginSession();
    ASSERT_EQ(host->clickButton(actionIndex), PF_Err_NONE);
    const auto& masks = host->composition().masks();
    ASSERT_EQ(masks.size(), 1u);
    const auto& made = masks[0];
    EXPECT_EQ(made.name, u"a bubble pattern");
    EXPECT_EQ(made.mode, PF_MaskMode_NONE);
    EXPECT_FALSE(made.rotoBezier);
    EXPECT_FALSE(made.outline.open);
    EXPECT_GT(made.opacity, 0.0);
    EXPECT_EQ(made.outlineFlags & AEGP_DynStreamFlag_HIDDEN, 0);
    EXPECT_DOUBLE_EQ(made.color.redF, 0.5);
    EXPECT_DOUBLE_EQ(made.color.blueF, 0.125);
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

// The failures hit different points of the creation: naming the mask, reading a stream value and
// writing one. At each of them the click returns the host's code, and closing the session must
// show no breach.
TEST_F(MasksTest, AddingAMaskThatFailsGivesEverythingBack) {
    for (HostCall call : {HostCall::setStreamName, HostCall::streamValue, HostCall::setStreamValue}) {
        makeHost();
        beginSession();
        host->injectFailure(call, PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_EQ(host->clickButton(actionIndex), PF_Err_BAD_CALLBACK_PARAM);
        host->endSession();
        EXPECT_TRUE(noBreaches(*host)) << static_cast<int>(call);
    }
}

}  // namespace
}  // namespace aehosttest
