#pragma once
#include <string>
#include <vector>

#include "common/NodeHash.h"
#include "graph/NodeOp.h"

namespace quarn {

// Runs a registered model and yields one element of its output list. Arguments: 0 model name
// (modelNameArgument), 1 input list, 2 RunFlags, 3 InferenceOptions, 4 reserved 0,
// 5 the model server, 6 output index; optionally 7 sizes and 8 order, and then 9 the module
// method (textArgument). With 7 arguments the sizes follow the first input and the order the
// options' outputOrder. The only node linked to the result cache; nodes that take different
// outputs of one run share the run through its model-run key.
class InferenceOp : public NodeOp {
public:
    explicit InferenceOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
    void inferSizes() override;
    void inferOrder() override;

    // The identity of the model run: method (10 arguments only), model, input nodes, flags,
    // options; not the output index.
    NodeHash modelRunKey();

    std::string method = "forward";
};

}  // namespace quarn
