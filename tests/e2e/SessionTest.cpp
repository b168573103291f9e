#include <gtest/gtest.h>

#include "E2eSupport.h"

namespace quarn::e2e {
namespace {

TEST(Session, SmokeRendersAGenerativeFrame) {
    auto h = loadedHost(320, 200);
    ASSERT_EQ(h->beginSession(), PF_Err_NONE);
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_NONE);
    for (const auto& m : h->messages()) ADD_FAILURE() << m.text;
    ASSERT_EQ(h->endSession(), PF_Err_NONE);
    EXPECT_TRUE(h->breaches().empty()) << h->breaches().describe();
}

}  // namespace
}  // namespace quarn::e2e
