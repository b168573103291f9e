/*
 * Implements the nodes that start a graph: they build their result from plain arguments and take
 * no input node. The constructors shown here set sizes, order and device from the arguments, so
 * these are known before run produces anything.
 */
#include "graph/GeneratorOps.h"

#include <cstdint>
#include <utility>

namespace quarn {

ShapedGeneratorOp::ShapedGeneratorOp(std::vector<OpArgument> args) {
    // Must come first, because getArg reads from args_ and not from the parameter. The arguments
    // are sizes, order and device, then whatever the concrete node reads in run.
    args_ = std::move(args);
    sizes_ = getArg<argInt64List>(0);
    order_ = getArg<argOrder>(1);
    device_ = getArg<argDevice>(2);
}

std::string OnesOp::name() const { return "Ones"; }
NodeResult OnesOp::run() {
    // Passes destination_ on, as Zeros does; Rand takes a seed argument instead.
    return NodeResult(ones(getArg<argInt64List>(0), getArg<argOrder>(1), getArg<argDevice>(2),
                           getArg<argTensorType>(3), getArg<argColor>(4), destination_));
}

std::string ZerosOp::name() const { return "Zeros"; }
NodeResult ZerosOp::run() {
    return NodeResult(zeros(getArg<argInt64List>(0), getArg<argOrder>(1), getArg<argDevice>(2),
                            getArg<argTensorType>(3), getArg<argColor>(4), destination_));
}
// Takes the sizes from argument 0 again, so the answer does not depend on what sizes_ held before.
void ZerosOp::inferSizes() { sizes_ = getArg<argInt64List>(0); }
void ZerosOp::inferOrder() { order_ = getArg<argOrder>(1); }

std::string RandOp::name() const { return "Rand"; }
NodeResult RandOp::run() {
    // rand holds the process-wide generator lock across its seeding and its draw.
    return NodeResult(rand(getArg<argInt64List>(0), getArg<argOrder>(1), getArg<argDevice>(2),
                           getArg<argTensorType>(3), getArg<argColor>(4), getArg<argInt>(5)));
}

// The end is exclusive: start 2 and end 7 give the sizes {1, 5} in order bc.
ArangeOp::ArangeOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    const auto start = static_cast<std::uint32_t>(getArg<argInt>(0));
    const auto end = static_cast<std::uint32_t>(getArg<argInt>(1));
    // 32-bit arithmetic, wrapping instead of overflowing.
    sizes_ = {1, static_cast<std::int32_t>(end - start)};
    order_ = orderBc;
    device_ = getArg<argDevice>(2);
}
std::string ArangeOp::name() const { return "Arange"; }
NodeResult ArangeOp::run() {
    return NodeResult(arange(getArg<argInt>(0), getArg<argInt>(1), device_, getArg<argTensorType>(3)));
}

// A number is reported as a single element in order c on the requested device.
FromNumberOp::FromNumberOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    sizes_ = {1};
    order_ = orderC;
    device_ = getArg<argDevice>(1);
}
std::string FromNumberOp::name() const { return "FromNumber"; }
NodeResult FromNumberOp::run() { return NodeResult(full(getArg<argDouble>(0), getArg<argDevice>(1))); }

// The result is a text value and not a tensor, so the size, order and CPU device set here are only
// nominal.
FromTextOp::FromTextOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    sizes_ = {1};
    order_ = orderC;
    device_ = deviceCpu;
}
std::string FromTextOp::name() const { return "FromTextOp"; }
NodeResult FromTextOp::run() { return NodeResult(QuarnIValue(getArg<argText>(0))); }

}  // namespace quarn
