#pragma once
#include <string>
#include <vector>

#include "graph/NodeOp.h"

namespace quarn {

// Nodes that change the shape, layout, channel meaning or contents of a tensor. Most of them
// work out their output description when they are made.

// Arguments: 0 input list, 1 dimension (counted in "bchw"), 2 colour format (colorKeep keeps the
// first tensor's). Reports the sizes of the first listed node (the joined dimension is not
// added up). When the listed nodes' descriptions tell a large fp32 CPU output, it is made
// before they run and each node held by this one alone is offered its part of it, so the
// node writes there and nothing is copied; the output is used only if the results do fit.
class CatOp : public NodeOp {
public:
    explicit CatOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
    void inferSizes() override;

protected:
    void offerDestinations() override;

private:
    at::Tensor output_;
};

// Arguments: 0 input node, 1 target order.
class EnsureOrderOp : public NodeOp {
public:
    explicit EnsureOrderOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

// Arguments: 0 input node, 1 index list of slices only (one per leading dimension at most),
// optional 2 colour format.
class IndexOp : public NodeOp {
public:
    explicit IndexOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

// Arguments: 0 input node, 1 index list, 2 the value: an input node, a double, a float or an
// integer. Writes in place: every holder of input 0's tensor sees the change.
class IndexPutOp : public NodeOp {
public:
    using NodeOp::NodeOp;
    std::string name() const override;
    NodeResult run() override;
};

// Arguments: 0 input node, 1 height, 2 width, 3 interpolation mode, 4 align corners,
// 5 antialias. The input's description needs four sizes.
class Interpolate2DOp : public NodeOp {
public:
    explicit Interpolate2DOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

// Arguments: 0 input node, 1 repeat counts (one per dimension of the input's order), 2 colour
// format. Reports the input's sizes, not multiplied by the counts.
class RepeatOp : public NodeOp {
public:
    explicit RepeatOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
    void validate() override;

private:
    void checkRepeatCounts();
};

// Arguments: 0 input node, 1 target colour format, optional 2 the three L*a*b* scales. An
// offered destination takes the result of a conversion that adds an alpha plane.
class ToColorOp : public NodeOp {
public:
    explicit ToColorOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

// Arguments: 0 input node, 1 new sizes, 2 new order, 3 colour format. No copy: the element
// count must match.
class ViewOp : public NodeOp {
public:
    explicit ViewOp(std::vector<OpArgument> args);
    std::string name() const override;
    NodeResult run() override;
};

}  // namespace quarn
