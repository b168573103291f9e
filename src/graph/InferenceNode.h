#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/OpArgument.h"
#include "model/InferenceOptions.h"
#include "tensor/TensorEnums.h"

namespace quarn {

class ModelServer;
class NodeOp;

// The argument list of a model-running node (InferenceOp), slot by name instead of by
// position. Without a shape the node follows its first input and the options' output order
// (7 arguments); with one it has those sizes and that order (9); a module method other than
// forward always comes with a shape (10). Output 0 and the process-wide model server unless
// told otherwise.
class InferenceNode {
public:
    InferenceNode(std::string model, std::vector<std::shared_ptr<NodeOp>> inputs,
                  const RunFlags& flags, const InferenceOptions& options);

    // Which element of the model's output list the node yields.
    InferenceNode& output(std::int32_t index);
    InferenceNode& shape(std::vector<std::int64_t> sizes, DataOrder order);
    InferenceNode& method(std::string name, std::vector<std::int64_t> sizes, DataOrder order);
    InferenceNode& server(std::shared_ptr<ModelServer> server);

    std::vector<OpArgument> arguments() const;
    std::shared_ptr<NodeOp> make() const;

private:
    struct Shape {
        std::vector<std::int64_t> sizes;
        DataOrder order = orderNonInit;
    };

    std::string model_;
    std::vector<std::shared_ptr<NodeOp>> inputs_;
    RunFlags flags_;
    InferenceOptions options_;
    std::int32_t output_ = 0;
    std::optional<Shape> shape_;
    std::optional<std::string> method_;
    std::shared_ptr<ModelServer> server_;
};

}  // namespace quarn
