/*
 * Wraps a layer checkout as a graph leaf. The constructor takes shape and device from the checkout
 * and the frame, hash() identifies the content without touching pixels, and only run() fetches and
 * converts them.
 */
#include "aehost/CheckoutNode.h"


#include "aehost/LayerPixels.h"
#include "aehost/RenderArgs.h"
#include "aehost/WorldConversion.h"
#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

namespace {

template <typename T>
void hashValue(const T& value, HashState& state) {
    // The raw bytes are hashed, so a field of another width would change what the hash is fed; the
    // build stops here instead.
    static_assert(sizeof(T) == 4, "the checkout node feeds 4-byte fields");
    hashBytes(&value, sizeof(value), state);
}

}  // namespace

AECheckoutResultToTensorNodeOp::AECheckoutResultToTensorNodeOp(CommandContext* context, LayerCheckout* checkout)
    : NodeOp(), context_(context), checkout_(checkout) {
    // Tested in this order because renderArgs is reached through the context.
    if (!context_ || !checkout_ || !context_->renderArgs) {
        failWith("checkout node without a frame");
    }
    const PF_LRect& r = checkout_->result.result_rect;
    const PF_LRect& m = checkout_->result.max_result_rect;
    logTrace("result rect {} {} {} {}", r.left, r.top, r.right, r.bottom);
    logTrace("{} {}", r.right - r.left, r.bottom - r.top);
    logTrace("max result rect{} {} {} {}", m.left, m.top, m.right, m.bottom);
    logTrace("{} {}", m.right - m.left, m.bottom - m.top);
    logTrace("ref {} {}", checkout_->result.ref_width, checkout_->result.ref_height);
    // Batch, channels, height, width: a result rect of {0, 0, 1920, 1080} gives {1, 4, 1080,
    // 1920}.
    sizes_ = {1, 4, r.bottom - r.top, r.right - r.left};
    order_ = orderBchw;
    device_ = context_->renderArgs->runFlags.device;
}

// The base takes only the NodeOp part of `other`, so its two pointers can still be read
// afterwards. They are copied, and both nodes then refer to the same checkout.
AECheckoutResultToTensorNodeOp::AECheckoutResultToTensorNodeOp(AECheckoutResultToTensorNodeOp&& other) noexcept
    : NodeOp(std::move(other)), context_(other.context_), checkout_(other.checkout_) {}

NodeHash AECheckoutResultToTensorNodeOp::hash() {
    HashState state;
    // The order of the fields is part of the hash; reordering them changes every key.
    for (const A_long& value : checkout_->state.reserved) hashValue(value, state);
    hashValue(checkout_->time, state);
    hashRenderScale(context_->inData, state);
    hashValue(context_->gpuFramework, state);
    return NodeHash::of(state);
}

std::string AECheckoutResultToTensorNodeOp::name() const { return "fromAECheckoutResult"; }

NodeResult AECheckoutResultToTensorNodeOp::run() {
    // Has to come before the world is read below: a smart checkout holds no pixels until the
    // render asks for them.
    checkoutLayerPixels(*checkout_, context_);
    const RenderArgs& frame = *context_->renderArgs;
    return QuarnIValue(worldToTensor(context_, checkout_->world, frame.runFlags, frame.options));
}

std::shared_ptr<AECheckoutResultToTensorNodeOp> makeCheckoutNode(AECheckoutResultToTensorNodeOp&& node) {
    return std::make_shared<AECheckoutResultToTensorNodeOp>(std::move(node));
}

void hashRenderScale(const PF_InData* inData, HashState& state) {
    // The fractions go in unreduced, so 1/2 and 2/4 hash differently although the scale is the
    // same.
    hashValue(inData->downsample_x.num, state);
    hashValue(inData->downsample_x.den, state);
    hashValue(inData->downsample_y.num, state);
    hashValue(inData->downsample_y.den, state);
    hashValue(inData->width, state);
    hashValue(inData->height, state);
}

}  // namespace quarn
