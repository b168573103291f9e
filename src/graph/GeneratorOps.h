#pragma once
#include <string>
#include <vector>

#include "graph/NodeOp.h"

namespace quarn {

// Nodes that start a graph from their arguments alone. Each fixes its sizes, order and device
// when it is made, so builders can size later nodes before anything runs.

// The generators whose arguments begin with 0 sizes, 1 order and 2 device: their output
// description, taken from those when made.
class ShapedGeneratorOp : public NodeOp {
public:
    explicit ShapedGeneratorOp(std::vector<OpArgument> args);
};

// Arguments: 0 sizes, 1 order, 2 device, 3 element type, 4 colour format. Ones and Zeros fill
// an offered destination of their sizes and type instead of memory of their own.
class OnesOp : public ShapedGeneratorOp {
public:
    using ShapedGeneratorOp::ShapedGeneratorOp;
    std::string name() const override;
    NodeResult run() override;
};

// Arguments as OnesOp.
class ZerosOp : public ShapedGeneratorOp {
public:
    using ShapedGeneratorOp::ShapedGeneratorOp;
    std::string name() const override;
    NodeResult run() override;
    void inferSizes() override;
    void inferOrder() override;
};

// Arguments as OnesOp, then 5 the seed. Uniform in [0, 1), drawn after seeding LibTorch's
// global generators: the same arguments give the same tensor on every run.
class RandOp : public ShapedGeneratorOp {
public:
    using ShapedGeneratorOp::ShapedGeneratorOp;
    std::string name() const override;
    NodeResult run() override;
};

// Arguments: 0 start, 1 end (32-bit integers), 2 device, 3 element type. Sizes {1, end - start},
// order "bc".
class ArangeOp : public NodeOp {
public:
    explicit ArangeOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

// Arguments: 0 the value (double), 1 device. One fp32 element, order "c".
class FromNumberOp : public NodeOp {
public:
    explicit FromNumberOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

// Argument 0: a text (textArgument). Yields a LibTorch string value, not a tensor.
class FromTextOp : public NodeOp {
public:
    explicit FromTextOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

}  // namespace quarn
