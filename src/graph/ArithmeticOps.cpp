/*
 * Runs the arithmetic nodes of the graph by fetching input tensors and calling the matching tensor
 * operation. The binary nodes share scalarOperand, which decides between a number and a second
 * input node. Argument kinds are checked when a node runs, not when it is built, so a wrong kind
 * surfaces only during evaluation.
 */
#include "graph/ArithmeticOps.h"

#include <optional>
#include <vector>

#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {
namespace {

// Argument 1 of the binary nodes as a number (a float widened to double), or nothing when it
// is an input node; any other kind is refused.
std::optional<double> scalarOperand(const OpArgument& second, const char* unsupported) {
    switch (argumentIndex(second)) {
        case argNode: return std::nullopt;
        case argFloat: return static_cast<double>(std::get<argFloat>(second));
        case argDouble: return std::get<argDouble>(second);
        default:
            failWith(unsupported);
    }
}

}  // namespace

std::string AddOp::name() const { return "Add"; }
NodeResult AddOp::run() {
    // Checked before the inputs are fetched, so an unsupported kind fails first. An empty result
    // means that argument 1 is a node, the only case in which inputTensor(1) may be called.
    const auto number = scalarOperand(args_.at(1), "not implemented in add");
    const QuarnTensor first = inputTensor(0);
    return NodeResult(number ? first.addScalar(*number) : first.add(inputTensor(1)));
}

std::string DivOp::name() const { return "Div"; }
NodeResult DivOp::run() {
    const auto number = scalarOperand(args_.at(1), "not implemented in div");
    const QuarnTensor first = inputTensor(0);
    return NodeResult(number ? first.divScalar(*number) : first.div(inputTensor(1)));
}

std::string MulOp::name() const { return "mul"; }
NodeResult MulOp::run() {
    const auto number = scalarOperand(args_.at(1), "not implemented in mul");
    const QuarnTensor first = inputTensor(0);
    return NodeResult(number ? first.mulScalar(*number) : first.mul(inputTensor(1)));
}

std::string FModOp::name() const { return "FMod"; }
NodeResult FModOp::run() {
    // Stricter than the other binary nodes: a float or an input node is refused as well.
    if (argumentIndex(args_.at(1)) != argDouble) {
        failWith("need double");
    }
    return NodeResult(inputTensor(0).fmod(getArg<argDouble>(1)));
}

std::string SinOp::name() const { return "Sin"; }
NodeResult SinOp::run() { return NodeResult(inputTensor(0).sin()); }

std::string SumOp::name() const { return "Sum"; }
NodeResult SumOp::run() {
    return NodeResult(inputTensor(0).sum(getArg<argInt64List>(1), getArg<argBool>(2)));
}

std::string ClampOp::name() const { return "Clamp"; }
NodeResult ClampOp::run() {
    return NodeResult(inputTensor(0).clamp(getArg<argDouble>(1), getArg<argDouble>(2)));
}

std::string NormOp::name() const { return "Norm"; }
NodeResult NormOp::run() { return NodeResult(inputTensor(0).norm()); }

std::string NormPredOp::name() const { return "NormPred"; }
NodeResult NormPredOp::run() {
    const QuarnTensor x = inputTensor(0);
    if (args_.size() == 1) {
        // With extremes 2 and 6, the value 2 becomes 0 and 6 becomes 1. The target bounds are
        // built as tensors on the input's device, since remapRange takes tensors.
        return NodeResult(x.remapRange(x.minValue(), x.maxValue(), full(0.0, x.device), full(1.0, x.device)));
    }
    // The input and four bounds. Arguments 0, 1, -1, 1 after the input map 0 to -1 and 1 to 1.
    if (args_.size() == 5) {
        std::vector<QuarnTensor> bounds;
        // Fetched in argument order, so bounds[0] is argument 1. Nodes and doubles may be mixed
        // freely; a float is refused.
        for (std::int32_t position = 1; position <= 4; ++position) {
            switch (argumentIndex(args_[position])) {
                case argNode: bounds.push_back(inputTensor(position)); break;
                case argDouble: bounds.push_back(full(getArg<argDouble>(position), x.device)); break;
                default:
                    failWith("norm not implemented");
            }
        }
        return NodeResult(x.remapRange(bounds[0], bounds[1], bounds[2], bounds[3]));
    }
    // Reached with two to four arguments, or more than five.
    failWith("norm not implemented");
}

}  // namespace quarn
