/*
 * Collects the parts of an inference node through chained setters and lays them out by position
 * for InferenceOp, which tells its variants apart by argument count: 7 plain, 9 with a shape, 10
 * with a method. arguments() copies the members, so one builder can make several nodes.
 */
#include "graph/InferenceNode.h"

#include <utility>

#include "graph/InferenceOp.h"
#include "graph/MakeNode.h"
#include "model/ModelServer.h"

namespace quarn {

InferenceNode::InferenceNode(std::string model, std::vector<std::shared_ptr<NodeOp>> inputs,
                             const RunFlags& flags, const InferenceOptions& options)
    : model_(std::move(model)), inputs_(std::move(inputs)), flags_(flags), options_(options) {}

InferenceNode& InferenceNode::output(std::int32_t index) {
    output_ = index;
    return *this;
}

InferenceNode& InferenceNode::shape(std::vector<std::int64_t> sizes, DataOrder order) {
    shape_ = Shape{std::move(sizes), order};
    return *this;
}

// Sets the shape along with the name, since slot 9 is only right when 7 and 8 are filled.
InferenceNode& InferenceNode::method(std::string name, std::vector<std::int64_t> sizes,
                                     DataOrder order) {
    method_ = std::move(name);
    return shape(std::move(sizes), order);
}

InferenceNode& InferenceNode::server(std::shared_ptr<ModelServer> server) {
    server_ = std::move(server);
    return *this;
}

// The server is chosen here, not at construction: an unset or null one falls back to the value
// sharedModelServer has at this call.
std::vector<OpArgument> InferenceNode::arguments() const {
    std::vector<OpArgument> args{modelNameArgument(model_),
                                 inputs_,
                                 flags_,
                                 options_,
                                 reservedArgument(),
                                 server_ ? server_ : sharedModelServer,
                                 output_};
    if (shape_) {
        args.emplace_back(shape_->sizes);
        args.emplace_back(shape_->order);
    }
    if (method_) args.push_back(textArgument(*method_));
    return args;
}

std::shared_ptr<NodeOp> InferenceNode::make() const { return makeNode<InferenceOp>(arguments()); }

}  // namespace quarn
