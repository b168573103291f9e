/*
 * Checks a layer parameter out of the host for one time, by one of two routes that end in the same
 * LayerCheckout record. The After Effects route records the layer's state and a smart checkout;
 * the Premiere Pro route draws a random state and takes the parameter's world at once.
 * checkoutLayer picks the route, and requestedTime works out times that can be passed to it. A
 * host refusal or a missing precondition ends in failWith.
 */
#include "aehost/CheckoutLayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <random>

#include "aehost/FrameCheckouts.h"
#include "aehost/HostApp.h"
#include "aehost/LayerTiming.h"
#include "aehost/SuiteHandler.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "platform/hostapi/PFSuites.h"

namespace quarn {

namespace {

// Premiere Pro gives no content state: every parameter checkout gets a state of its own, drawn
// from one generator seeded once from the clock and shared by all render threads.
PF_State drawPremiereState() {
    static std::mutex generatorMutex;
    static std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    // Each draw changes the generator, so draws are serialised; the language itself makes sure the
    // statics are initialised once.
    std::lock_guard<std::mutex> lock(generatorMutex);
    PF_State state{};
    for (A_long& value : state.reserved) value = static_cast<A_long>(generator());
    return state;
}

// ceil(size * num / den) in single precision.
A_long scaled(A_long size, const PF_RationalScale& scale) {
    // A zero denominator leaves the size as it is instead of dividing by it. Otherwise part pixels
    // round up: 1081 at 1/2 is 540.5 and gives 541.
    if (scale.den == 0) return size;
    return static_cast<A_long>(
        std::ceil(static_cast<float>(size) * static_cast<float>(scale.num) / static_cast<float>(scale.den)));
}

// Usable only with the pre-render extra, whose callbacks do the checkout. No pixels arrive here:
// checkoutId is the key under which the render asks for them later.
LayerCheckout checkoutAfterEffects(CommandContext* context, PF_ParamIndex index, std::int32_t checkoutId,
                                   std::int32_t time, PF_PreRenderExtra* extra, bool wholeLayer) {
    const PF_InData* in = context->inData;
    if (!extra || !extra->input || !extra->output || !extra->cb) failWith("layer checkout without pre-render callbacks");
    LayerCheckout checkout;
    {
        SuiteHandler suites(in->pica_basicP);
        // The state is asked for a span of one time step starting at `time`, both in units of
        // time_scale.
        const A_Time start{time, in->time_scale};
        const A_Time duration{in->time_step, in->time_scale};
        // The state is the layer's identity in the result cache: without it a frame could be
        // answered with another content's results.
        if (suites.get<PF_ParamUtilsSuite3>().PF_GetCurrentState(in->effect_ref, index, &start, &duration,
                                                                  &checkout.state) != PF_Err_NONE)
            failWith("could not get layer state");
    }
    // A copy, so the changes below shape this checkout without altering the host's own output
    // request.
    PF_RenderRequest request = extra->input->output_request;
    if (wholeLayer) {
        request.rect = {0, 0, in->width, in->height};
        extra->output->flags = PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS;
    }
    logTrace("in data sizes {}, {}", in->width, in->height);
    logTrace("AE request req {}, {}", request.rect.right - request.rect.left, request.rect.bottom - request.rect.top);
    request.preserve_rgb_of_zero_alpha = true;
    if (extra->cb->checkout_layer(in->effect_ref, index, checkoutId, &request, time, in->time_step, in->time_scale,
                                  &checkout.result) != PF_Err_NONE)
        failWith("error during checkout");
    checkout.time = time;
    checkout.checkoutId = checkoutId;
    checkout.smart = 1;
    return checkout;
}

LayerCheckout checkoutPremiere(CommandContext* context, PF_ParamIndex index, std::int32_t checkoutId,
                               std::int32_t time) {
    const PF_InData* in = context->inData;
    if (!context->renderArgs) failWith("layer checkout outside a frame");
    LayerCheckout checkout;
    // The checkout node hashes this state, so two checkouts of the same layer and time will
    // practically never share a cached result on this route.
    checkout.state = drawPremiereState();
    if (in->inter.checkout_param(in->effect_ref, index, time, in->time_step, in->time_scale, &checkout.param) !=
        PF_Err_NONE)
        failWith("error during checkout");
    // From here the parameter is the frame's to check in, whatever happens.
    checkout.world = keepParamCheckout(context->renderArgs, checkout.param);
    // This route gets no result rectangle from the host, so it is derived from the frame size and
    // the downsampling: 1920 x 1080 at 1/2 gives {0, 0, 960, 540}. The other fields of result keep
    // their initial values.
    const A_long width = scaled(in->width, in->downsample_x);
    const A_long height = scaled(in->height, in->downsample_y);
    logTrace("PP request req {}, {}", width, height);
    checkout.result.result_rect = {0, 0, width, height};
    checkout.time = time;
    checkout.checkoutId = checkoutId;
    checkout.smart = 0;
    return checkout;
}

}  // namespace

std::int32_t requestedTime(const PF_InData* inData, std::int32_t offset, bool clip) {
    // Worked out in 64 bits, so a large offset cannot overflow before it is clipped. Time 100,
    // step 10 and offset -3 give 70; if the layer starts at 80, clipping makes that 80. Without
    // clip the value is only narrowed to 32 bits.
    std::int64_t t = static_cast<std::int64_t>(inData->current_time) + static_cast<std::int64_t>(offset) * inData->time_step;
    if (!clip) return static_cast<std::int32_t>(t);
    A_Time start{}, duration{};
    layerTimeSpan(inData, &start, &duration, AEGP_LTimeMode_LayerTime);
    const std::int64_t end = static_cast<std::int64_t>(start.value) + duration.value;
    logTrace("req time {}", t);
    logTrace("start time {}", start.value);
    logTrace("end time {}", end);
    t = std::min(std::max(t, static_cast<std::int64_t>(start.value)), end);
    logTrace("req time after clip {}", t);
    return static_cast<std::int32_t>(t);
}

LayerCheckout checkoutLayer(CommandContext* context, PF_ParamIndex index, std::int32_t checkoutId, std::int32_t time,
                            PF_PreRenderExtra* extra, bool wholeLayer) {
    // Only the After Effects route looks at extra and wholeLayer; the Premiere route needs the
    // context's renderArgs instead.
    LayerCheckout checkout = isPremiere(context->inData)
                                 ? checkoutPremiere(context, index, checkoutId, time)
                                 : checkoutAfterEffects(context, index, checkoutId, time, extra, wholeLayer);
    const A_long* s = checkout.state.reserved;
    logDebug("curr state for index {} and time {}: {} {} {} {}", index, time, s[0], s[1], s[2], s[3]);
    return checkout;
}

}  // namespace quarn
