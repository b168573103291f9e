// The callbacks of the pre-render and smart-render extras.
#include <algorithm>

#include "host/api/CallbackGuard.h"
#include "host/api/ServedCalls.h"

namespace quarn::host {

namespace {

// The edges are half-open: right and bottom lie outside the rectangle, so equal edges already mean
// it is empty.
PF_LRect intersect(const PF_LRect& a, const PF_LRect& b) {
    PF_LRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    // Disjoint inputs give crossed edges: {0, 0, 10, 10} and {20, 0, 30, 10} give left 20 and
    // right 10. They become the zero rectangle, so no negative size reaches a caller.
    if (r.left >= r.right || r.top >= r.bottom) return PF_LRect{};
    return r;
}

bool isEmpty(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Plans a read without making a world: it answers with rectangles and files a record under
// checkout_id, from which checkoutLayerPixels later builds the pixels. A call that fails files
// nothing.
PF_Err checkoutLayer(PF_ProgPtr ref, PF_ParamIndex index, A_long checkout_id, const PF_RenderRequest* req,
                     A_long what_time, A_long, A_u_long, PF_CheckoutResult* result) {
    const char* call = "checkout_layer";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (!s.during({PF_Cmd_SMART_PRE_RENDER}, call)) return PF_Err_BAD_CALLBACK_PARAM;
        if (missing(s, req, call, "a request") || missing(s, result, call, "a result"))
            return PF_Err_BAD_CALLBACK_PARAM;
        const ParamStore& params = s.composition.params();
        if (!params.valid(index) || params.def(index).param_type != PF_Param_LAYER) {
            s.breach(BreachKind::badArgument,
                     std::string(call) + " of index " + std::to_string(index) + ", no layer parameter");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // A failure returned here comes after the argument checks but before any write, so the
        // result and the filed checkouts stay as they were.
        if (const auto err = s.faults.failure(HostCall::checkoutLayer)) return *err;
        *result = PF_CheckoutResult{};
        // The record starts with an empty rectangle and no pixels. A layer parameter without a
        // source keeps it so: the call still succeeds with a cleared result, and the later pixel
        // checkout hands out null.
        LayerCheckoutRecord record{index, what_time, {}, nullptr};
        if (const LayerSource* source = s.composition.layer(index)) {
            const EffectLayer& layer = s.composition.effectLayer();
            const Image& frame = source->frameAt(what_time, layer.timeStep);
            // The bounds are in downsampled pixels, as is the rectangle filed for the render,
            // while ref_width and ref_height below give the frame's full size.
            const PF_LRect bounds{0, 0, scaledSize(frame.width, layer.downsampleX),
                                  scaledSize(frame.height, layer.downsampleY)};
            // A request of {-10, 0, 50, 40} against bounds of {0, 0, 100, 30} is cut to {0, 0, 50,
            // 30}.
            record.rect = intersect(req->rect, bounds);
            result->result_rect = record.rect;
            result->max_result_rect = bounds;
            result->par = {1, 1};
            result->ref_width = frame.width;
            result->ref_height = frame.height;
        }
        // Filed even when the rectangle is empty, since the render calls treat an id missing from
        // this map as a breach. Reusing an id replaces its earlier record.
        s.frame.checkouts[checkout_id] = record;
        return PF_Err_NONE;
    });
}

PF_Err guidMixIn(PF_ProgPtr ref, A_u_long size, const void* buf) {
    const char* call = "GuidMixInPtr";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (!s.during({PF_Cmd_SMART_PRE_RENDER}, call)) return PF_Err_BAD_CALLBACK_PARAM;
        // A null buffer is accepted with size 0, which appends nothing.
        if (size > 0 && missing(s, buf, call, "bytes")) return PF_Err_BAD_CALLBACK_PARAM;
        if (const auto err = s.faults.failure(HostCall::guidMixIn)) return *err;
        const auto* bytes = static_cast<const std::uint8_t*>(buf);
        // Bytes of successive calls pile up in call order, with no separator between them.
        s.frame.guidMixIn.insert(s.frame.guidMixIn.end(), bytes, bytes + size);
        return PF_Err_NONE;
    });
}

// Builds the world on the first checkout of an id and keeps it in the record, so repeated
// checkouts before a checkin return the same world.
PF_Err checkoutLayerPixels(PF_ProgPtr ref, A_long checkout_id, PF_EffectWorld** pixels) {
    const char* call = "checkout_layer_pixels";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (!s.during({PF_Cmd_SMART_RENDER, PF_Cmd_SMART_RENDER_GPU}, call))
            return PF_Err_BAD_CALLBACK_PARAM;
        if (missing(s, pixels, call, "a world pointer")) return PF_Err_BAD_CALLBACK_PARAM;
        const auto it = s.frame.checkouts.find(checkout_id);
        if (it == s.frame.checkouts.end()) {
            s.breach(BreachKind::unknownLayerCheckout, std::string(call) + " of id " + std::to_string(checkout_id));
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        *pixels = nullptr;
        if (const auto err = s.faults.failure(HostCall::checkoutLayerPixels)) return *err;
        // Must be a reference: the world stored through it has to stay in the map for later
        // checkouts and for the checkin.
        LayerCheckoutRecord& record = it->second;
        // An empty rectangle gets no world. The caller then receives null together with
        // PF_Err_NONE, so success alone does not promise pixels.
        if (!record.pixels && !isEmpty(record.rect)) {
            const PF_PixelFormat format = s.frame.gpu ? PF_PixelFormat_GPU_BGRA128 : s.cpuFormat();
            record.pixels = s.makeLayerWorld(record.index, record.time, &record.rect, format);
        }
        if (record.pixels) *pixels = record.pixels->record();
        return PF_Err_NONE;
    });
}

PF_Err checkinLayerPixels(PF_ProgPtr ref, A_long checkout_id) {
    const char* call = "checkin_layer_pixels";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (!s.during({PF_Cmd_SMART_RENDER, PF_Cmd_SMART_RENDER_GPU}, call))
            return PF_Err_BAD_CALLBACK_PARAM;
        const auto it = s.frame.checkouts.find(checkout_id);
        if (it == s.frame.checkouts.end()) {
            s.breach(BreachKind::unknownLayerCheckout, std::string(call) + " of id " + std::to_string(checkout_id));
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        s.releaseWorld(it->second.pixels);
        // Clearing the pointer makes the next checkout of this id build a new world instead of
        // handing out the released one. The record itself stays, so the id remains known.
        it->second.pixels = nullptr;
        return PF_Err_NONE;
    });
}

PF_Err checkoutOutput(PF_ProgPtr ref, PF_EffectWorld** output) {
    const char* call = "checkout_output";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (!s.during({PF_Cmd_SMART_RENDER, PF_Cmd_SMART_RENDER_GPU}, call))
            return PF_Err_BAD_CALLBACK_PARAM;
        if (missing(s, output, call, "a world pointer")) return PF_Err_BAD_CALLBACK_PARAM;
        *output = nullptr;
        if (const auto err = s.faults.failure(HostCall::checkoutOutput)) return *err;
        // One output world serves the whole frame: the first call makes it, later calls return the
        // same record.
        if (!s.frame.output) {
            const PF_LRect& r = s.frame.outputRect;
            const PF_PixelFormat format = s.frame.gpu ? PF_PixelFormat_GPU_BGRA128 : s.cpuFormat();
            s.frame.output = s.makeOutputWorld(r.right - r.left, r.bottom - r.top, format);
            // The origin keeps the place of the world within the layer: an output rectangle of
            // {10, 20, 110, 70} gives a 100 by 50 world with origin 10, 20.
            s.frame.output->record()->origin_x = r.left;
            s.frame.output->record()->origin_y = r.top;
        }
        *output = s.frame.output->record();
        return PF_Err_NONE;
    });
}

}  // namespace

PF_PreRenderCallbacks* preRenderCallbacks() {
    // Filled by position, so the functions must stay in the order of the struct's fields. The
    // static storage keeps the returned pointer valid across calls.
    static PF_PreRenderCallbacks callbacks{checkoutLayer, guidMixIn};
    return &callbacks;
}

PF_SmartRenderCallbacks* smartRenderCallbacks() {
    static PF_SmartRenderCallbacks callbacks{checkoutLayerPixels, checkinLayerPixels, checkoutOutput};
    return &callbacks;
}

}  // namespace quarn::host
