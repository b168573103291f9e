/*
 * Checks the numbering of layer checkouts and the starting state of a render record. The record's
 * test passes a lambda to the host as its plug-in, so the memory comes from the host's own handle
 * suite.
 */
#include <gtest/gtest.h>

#include <new>

#include "aehost/LayerCheckout.h"
#include "aehost/RenderArgs.h"
#include "aehost/ScopedSuite.h"
#include "host/session/Host.h"
#include "platform/hostapi/PFSuites.h"

namespace {

// An offset n from 0 up gives 2n and a negative one gives -2n - 1, so 2 becomes 4, -2 becomes 3,
// and no two collide.
TEST(CheckoutIds, InputOffsetsInterleaveAndLayerParametersStepByHundred) {
    const std::pair<std::int32_t, std::int32_t> offsets[] = {{0, 0}, {-1, 1}, {1, 2}, {-2, 3}, {2, 4}};
    for (const auto& [offset, id] : offsets) EXPECT_EQ(quarn::inputCheckoutId(offset), id) << offset;
    EXPECT_EQ(quarn::layerParamCheckoutId(7), 700);
}

// The frame record lives in a host handle, whose new content is not zeroed.
TEST(RenderArgs, ANewRecordInAHostHandleHasNoArgsAndNoLayers) {
    bool checked = false;
    quarn::host::Host host([&](PF_Cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) {
        quarn::ScopedSuite<PF_HandleSuite2> handles(in, out);
        PF_Handle handle = handles->host_new_handle(sizeof(quarn::RenderArgs));
        void* memory = handles->host_lock_handle(handle);
        // A byte other than 0 shows that the nulls below come from the constructor, not from the
        // memory.
        EXPECT_NE(*static_cast<unsigned char*>(memory), 0);
        auto* args = new (memory) quarn::RenderArgs;
        EXPECT_EQ(args->effectArgs, nullptr);
        EXPECT_EQ(args->layers, nullptr);
        EXPECT_EQ(args->options.samples, 1);
        args->~RenderArgs();
        handles->host_dispose_handle(handle);  // disposed while locked, as the render does
        checked = true;
        return PF_Err_NONE;
    });
    EXPECT_EQ(host.sendCommand(PF_Cmd_SMART_RENDER), PF_Err_NONE);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(host.breaches().empty()) << host.breaches().describe();
}

}  // namespace
