#pragma once
#include <memory>
#include <string>

#include "aehost/CommandContext.h"
#include "aehost/LayerCheckout.h"
#include "common/NodeHash.h"
#include "graph/NodeOp.h"

namespace quarn {

// A graph leaf that stands for a checked-out layer: run, it checks the layer's pixels out of
// the host and converts them into a tensor. Its hash is the host's description of the layer's
// content (state and time) with the render scale, frame size and GPU framework, so frames that
// show the same content at the same scale share cached results. The context and the checkout
// are not owned: the node is only valid inside the render command that made it.
class AECheckoutResultToTensorNodeOp : public NodeOp {
public:
    AECheckoutResultToTensorNodeOp(CommandContext* context, LayerCheckout* checkout);
    AECheckoutResultToTensorNodeOp(AECheckoutResultToTensorNodeOp&& other) noexcept;

    NodeHash hash() override;
    std::string name() const override;
    NodeResult run() override;

private:
    CommandContext* context_;
    LayerCheckout* checkout_;
};

// The node moved into one shared allocation; the graph builders use it instead of makeNode.
std::shared_ptr<AECheckoutResultToTensorNodeOp> makeCheckoutNode(AECheckoutResultToTensorNodeOp&& node);

// Feeds the render scale and the frame size: downsample x and y (numerator, denominator) and
// in_data's width and height, 4 bytes each.
void hashRenderScale(const PF_InData* inData, HashState& state);

}  // namespace quarn
