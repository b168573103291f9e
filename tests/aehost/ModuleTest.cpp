// The test effect as a module, loaded and driven as the real one is: only EffectMain leaves it.
#include <dlfcn.h>

#include "AehostTestSupport.h"

namespace aehosttest {
namespace {

TEST(Module, OnlyTheEntryIsExported) {
    // RTLD_NOW resolves the module's undefined symbols at load, so a missing one fails here with
    // dlerror's text and not later in a call.
    void* module = dlopen(AEHOST_TEST_EFFECT, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_NE(dlsym(module, "EffectMain"), nullptr);
    // The two mangled names carry namespace, name and parameter types. They must follow any change
    // to those declarations, because a stale name also looks up as null.
    EXPECT_EQ(dlsym(module, "_ZN5quarn14pluginInstanceEv"), nullptr);
    EXPECT_EQ(dlsym(module, "_ZN5quarn11QuarnPlugin8dispatchEiP9PF_InDataP10PF_OutDataPP11PF_ParamDefP11PF_LayerDefPv"),
              nullptr);
    dlclose(module);
}

TEST(Module, ASessionRendersEveryDepthThroughTheModule) {
    HostOptions options;
    options.pixelFormat = PF_PixelFormat_ARGB64;
    auto host = Host::load(AEHOST_TEST_EFFECT, options);
    host->composition().setLayer(0, gradient(12, 7));
    ASSERT_EQ(host->beginSession(), PF_Err_NONE);
    // The format changes between frames of one session, without a new setup. Each output is
    // compared with the same source frame quantised to that format.
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB128}) {
        host->options().pixelFormat = format;
        const FrameResult frame = host->renderFrame(0);
        ASSERT_EQ(frame.err, PF_Err_NONE) << format;
        EXPECT_TRUE(sameImage(*frame.output, quantised(host->composition().layer(0)->frames[0], format))) << format;
    }
    EXPECT_EQ(host->endSession(), PF_Err_NONE);
    EXPECT_TRUE(noBreaches(*host));
}

}  // namespace
}  // namespace aehosttest
