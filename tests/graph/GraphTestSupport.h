#pragma once
#include <ATen/ATen.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Exceptions.h"
#include "common/ProgressCallback.h"
#include "graph/MakeNode.h"
#include "graph/NodeOp.h"

namespace quarn {
class ModelServer;
}

namespace quarn::graphtest {

// A leaf that yields a fixed tensor and counts its runs. Arguments: 0 an id (its identity),
// 1 sizes, 2 order; the tensor is set after making it (constantNode).
class ConstantOp : public NodeOp {
public:
    explicit ConstantOp(std::vector<OpArgument> args);
    std::string name() const override { return "Constant"; }
    NodeResult run() override;

    QuarnTensor value;
    std::shared_ptr<int> runs = std::make_shared<int>(0);
};

// Records what evaluation stored in its inputs and counts its runs; yields the result of its
// first single input, or None. Built with the first-input constructor.
class ProbeOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override { return "Probe"; }
    NodeResult run() override;

    std::shared_ptr<int> runs = std::make_shared<int>(0);
    std::shared_ptr<std::map<std::int32_t, NodeInput>> seen = std::make_shared<std::map<std::int32_t, NodeInput>>();
};

// A node linked to the result cache of the model server in argument 1; yields its id as a
// number. Arguments: 0 an id, 1 the model server, optionally 2 an input node (evaluated, unused).
class CachedLeafOp : public NodeOp {
public:
    explicit CachedLeafOp(std::vector<OpArgument> args);
    std::string name() const override { return "CachedLeaf"; }
    NodeResult run() override;

    std::shared_ptr<int> runs = std::make_shared<int>(0);
};

// Overrides nothing but its name: its run is the base body.
class NoRunOp : public NodeOp {
public:
    explicit NoRunOp(std::vector<OpArgument> args) : NodeOp() {
        args_ = std::move(args);
        order_ = orderEmpty;
    }
    std::string name() const override { return "NoRun"; }
};

// Throws a cancel at its n-th check (counted from 1); never with n = 0.
class CancelAt : public ProgressCallback {
public:
    explicit CancelAt(int n) : cancelAt(n) {}
    void check() override {
        ++checks;
        if (checks == cancelAt) throw PFInterruptCancelException();
    }
    int cancelAt;
    int checks = 0;
};

template <class Op>
Op& as(const std::shared_ptr<NodeOp>& node) {
    return dynamic_cast<Op&>(*node);
}

std::shared_ptr<NodeOp> constantNode(QuarnTensor value, std::int32_t id = 0);
// A "bchw" fp32 rgb node of the given sizes with reproducible values (RandOp of the seed).
std::shared_ptr<NodeOp> randNode(std::vector<std::int64_t> sizes, std::int32_t seed);

// A fresh cache and model server with the probe model registered as "probe" and "probe two".
std::shared_ptr<ModelServer> probeServer();

// Evaluates with the pipelines' starting path and no progress checks.
NodeResult evaluate(const std::shared_ptr<NodeOp>& node, ProgressCallback* progress = nullptr);
QuarnTensor evaluateTensor(const std::shared_ptr<NodeOp>& node);

// Element-wise equality of the data (also of the shapes), NaN equal to NaN.
bool sameValues(const at::Tensor& a, const at::Tensor& b);

}  // namespace quarn::graphtest
