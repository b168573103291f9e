#pragma once
#include <string>

#include "graph/NodeOp.h"

namespace quarn {

// Nodes over the element-wise arithmetic of the tensor layer. Each reports the sizes, order and
// device of its first input, also where its result has another shape (a sum without kept
// dimensions). Argument 0 is the input node throughout.

// Argument 1: an input node, a float or a double.
class AddOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// Argument 1: an input node, a float or a double.
class DivOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// Argument 1: an input node, a float or a double.
class MulOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// Argument 1: the divisor, a double only.
class FModOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

class SinOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// Argument 1: the dimensions; argument 2: keep them as size 1.
class SumOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// Arguments 1 and 2: the minimum and the maximum, doubles.
class ClampOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// The input divided by its Euclidean norm over the channel dimension.
class NormOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// Alone: the input stretched to [0, 1] by its own extremes. With arguments 1 to 4 (each an input
// node or a double): [a, b] mapped onto [c, d]. Other counts fail when run.
class NormPredOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

}  // namespace quarn
