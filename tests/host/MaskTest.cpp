/*
 * Follows masks between the host's composition and the plug-in in both directions. The plug-in
 * adds or renames masks and the tests inspect the composition, or the tests add masks and the
 * plug-in reports what it reads. Reports come back as message text, one name=opacity; entry per
 * mask in order.
 */
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "host/api/Utf16.h"

namespace hosttest {
namespace {

using quarn::host::Mask;

class Masks : public ::testing::Test {
protected:
    // Leaves the session unopened, so that a test can first add masks or pick its own starting
    // scenario.
    void SetUp() override {
        host = loadTestPlugin();
        host->composition().setLayer(inputParam, gradient(4, 4));
    }

    // The masks as the plug-in reads them back through the suites at a time.
    std::string reported(A_long time) {
        // Overrides whatever scenario the session began with, so later frames report too. Call it
        // after beginSession, which sets the popup itself.
        host->composition().params().setPopup(scenarioParam, reportMasks);
        EXPECT_EQ(host->renderFrame(time).err, PF_Err_NONE);
        return host->messages().empty() ? std::string() : host->messages().back().text;
    }

    std::unique_ptr<Host> host;
};

TEST_F(Masks, TheButtonAddsABubbleMaskThroughTheProjectSuites) {
    beginSession(*host);
    ASSERT_EQ(host->clickButton(addMaskParam), PF_Err_NONE);
    ASSERT_EQ(host->clickButton(addMaskParam), PF_Err_NONE);
    const auto& masks = host->composition().masks();
    ASSERT_EQ(masks.size(), 2u);
    for (const Mask& mask : masks) {
        EXPECT_EQ(mask.name, u"a bubble pattern");
        EXPECT_EQ(mask.mode, PF_MaskMode_NONE);
        EXPECT_FALSE(mask.rotoBezier);
        EXPECT_FALSE(mask.outline.open);
        EXPECT_EQ(mask.outlineFlags & AEGP_DynStreamFlag_HIDDEN, 0);  // hidden on, then off again
        EXPECT_EQ(mask.color.alphaF, 1.0);
        EXPECT_EQ(mask.opacity, 100.0);
    }
    // Two clicks give two masks of the same name, and both are reported.
    EXPECT_EQ(reported(0), "a bubble pattern=100;a bubble pattern=100;");
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(Masks, NamesAndOpacitiesAreReadBackAtTheFramesTime) {
    host->composition().addMask(u"Tree", 100.0);
    // The bytes C3 A4 are one letter in UTF-8; the host keeps names in UTF-16, so this name is
    // converted on the way in and again for the report.
    host->composition().addMask(quarn::host::utf16FromUtf8("B\xC3\xA4ume"), 50.0);
    Mask& fading = host->composition().addMask(u"Fade", 0.0);
    // Each key is a time in seconds and an opacity, rising from 0 to 100 over one second.
    fading.opacityKeys = {{0.0, 0.0}, {1.0, 100.0}};
    beginSession(*host);
    EXPECT_EQ(reported(0), "Tree=100;B\xC3\xA4ume=50;Fade=0;");
    EXPECT_EQ(reported(15), "Tree=100;B\xC3\xA4ume=50;Fade=50;");  // half a second at 30 per second
    // Frame 60 is at two seconds, past the last key, whose value holds.
    EXPECT_EQ(reported(60), "Tree=100;B\xC3\xA4ume=50;Fade=100;");
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(Masks, RenamedMasksKeepTheirNewNames) {
    host->composition().addMask(u"one");
    host->composition().addMask(u"two", 25.0);
    beginSession(*host, renameMasks);
    ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
    EXPECT_EQ(host->composition().masks()[0].name, u"renamed 1");
    EXPECT_EQ(host->composition().masks()[1].name, u"renamed 2");
    // Renaming leaves the opacities alone: 100 by default and the 25 given above.
    EXPECT_EQ(reported(0), "renamed 1=100;renamed 2=25;");
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

TEST(PremiereMasks, TheProjectSuitesAreNotOffered) {
    auto host = loadTestPlugin(HostApp::premiere);
    beginSession(*host);
    // The same click succeeds in After Effects. Here it returns an error, adds no mask and still
    // counts as no breach.
    EXPECT_EQ(host->clickButton(addMaskParam), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(host->composition().masks().empty());
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

}  // namespace
}  // namespace hosttest
