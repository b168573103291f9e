/*
 * Implements the nodes that join, reorder, slice, write into, resize, repeat, recolour and view
 * tensors. Constructors derive the output description from the arguments and the first input's
 * description, without tensor data; run() later reads the same arguments and applies the tensor
 * operation to the evaluated inputs. Constructors that start from the empty base must fill args_
 * first, because getArg and firstInput read it. CatOp additionally works before its inputs run,
 * preparing memory they can write into.
 */
#include "graph/LayoutOps.h"

#include <ATen/TensorIndexing.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "common/Failure.h"
#include "common/Logging.h"
#include "tensor/ReusedBuffers.h"
#include "tensor/TensorDims.h"

namespace quarn {
namespace {

// Size entries are written by position; an input description too short for that is refused
// instead of written past.
void requireSizes(const std::vector<std::int64_t>& sizes, std::size_t count, const char* query) {
    if (sizes.size() < count) throw std::invalid_argument(query);
}

}  // namespace

CatOp::CatOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    CatOp::inferSizes();
    NodeOp::inferOrder();
    NodeOp::inferDevice();
}
std::string CatOp::name() const { return "Cat"; }
// An empty list throws std::out_of_range here, so a Cat without inputs fails when it is made.
void CatOp::inferSizes() { sizes_ = requireNode(getArg<argNodeList>(0).at(0))->sizes(); }
NodeResult CatOp::run() {
    std::vector<QuarnTensor> tensors;
    for (const auto& value : unwrapResults(inputList(0))) tensors.push_back(value.toTensor());
    // Device and type are read before the call below, which moves the vector away. The exchange
    // there hands over the prepared output and leaves output_ undefined, so the node does not keep
    // the buffer.
    const DeviceType device = tensors.at(0).device;
    const TensorType dtype = tensors.at(0).dtype;
    return NodeResult(cat(std::move(tensors), static_cast<std::int64_t>(getArg<argInt>(1)), device, dtype,
                          getArg<argColor>(2), std::exchange(output_, at::Tensor())));
}
// Works in two passes: the first adds up the joined sizes from the descriptions alone, the second
// cuts the buffer into parts. Returning early is harmless to the result: output_ stays undefined
// and cat gets no prepared memory.
void CatOp::offerDestinations() {
    // The arguments are read without getArg: this look-ahead writes no trace lines of its own.
    const auto* list = args_.size() > 1 ? std::get_if<argNodeList>(&args_[0]) : nullptr;
    const auto* dimension = args_.size() > 1 ? std::get_if<argInt>(&args_[1]) : nullptr;
    if (!list || list->empty() || !dimension || *dimension < 0 || *dimension > 3) return;
    const std::int64_t dim = *dimension;
    std::vector<std::int64_t> joined;
    for (const auto& node : *list) {
        // Four sizes are required because the loop below reads positions 0 to 3 of each
        // description.
        if (!node || node->order() != orderBchw || node->device() != deviceCpu || node->sizes().size() != 4) return;
        const std::vector<std::int64_t> sizes = node->sizes();
        if (joined.empty()) {
            joined = sizes;
            // Starts the joined dimension at zero so that the first node is added like the others.
            // Two nodes of {1, 3, 512, 512} joined on dimension 1 take it from 0 to 3 to 6.
            joined[dim] = 0;
        }
        for (std::int64_t d = 0; d < 4; ++d)
            if (d != dim && sizes[d] != joined[d]) return;
        if (sizes[dim] < 0) return;
        joined[dim] += sizes[dim];
    }
    // For a joined {1, 6, 512, 512} this is 4 * 6 * 512 * 512 = 6291456 bytes. Smaller outputs
    // than the minimum are left to cat.
    std::size_t bytes = sizeof(float);
    for (const std::int64_t size : joined) bytes *= static_cast<std::size_t>(size);
    if (bytes < reusedBufferMinimum) return;
    output_ = reusedBuffer(joined, at::kFloat);
    std::int64_t offset = 0;
    // Iterates by reference on purpose: copying the pointers, as getArg would by copying the list,
    // raises each use count to at least 2, and no node would be offered its part.
    for (const auto& node : *list) {
        const std::int64_t extent = node->sizes()[dim];
        // Held by this list alone (a node listed twice is held twice): no other consumer sees
        // what it writes.
        if (node.use_count() == 1) node->offerDestination(output_.narrow(dim, offset, extent));
        // Advances for nodes that got no offer too, so later parts stay in place: with two inputs
        // of 3 channels, the second part starts at 3 whether or not the first was offered.
        offset += extent;
    }
}

EnsureOrderOp::EnsureOrderOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    const DataOrder target = getArg<argOrder>(1);
    const auto first = firstInput();
    // Permutes the description the way run() converts the tensor, so both follow argument 1.
    sizes_ = sizesToOrder(first->sizes(), first->order(), target);
    order_ = target;
    device_ = first->device();
}
std::string EnsureOrderOp::name() const { return "EnsureOrder"; }
NodeResult EnsureOrderOp::run() { return NodeResult(inputTensor(0).convertOrder(getArg<argOrder>(1))); }

IndexOp::IndexOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    const auto input = requireNode(getArg<argNode>(0));
    sizes_ = input->sizes();
    order_ = input->order();
    device_ = input->device();
    const auto indices = getArg<argIndices>(1).indices;
    // Fewer indices than dimensions are fine; the trailing sizes stay as the input has them.
    requireSizes(sizes_, indices.size(), "not implemented in index sizes");
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (!indices[k].is_slice()) {
            failWith("index is no slice");
        }
        const auto& slice = indices[k].slice();
        // The step is not used. A slice that starts past the end yields nothing, never a
        // negative size.
        sizes_[k] = std::max<std::int64_t>(0, std::min(sizes_[k], slice.stop()) - std::max<std::int64_t>(slice.start(), 0));
    }
}
std::string IndexOp::name() const { return "Index"; }
// Two arguments keep the input's colour format, three set a new one. The count is checked only
// here, so a wrong one passes construction and fails when the node runs.
NodeResult IndexOp::run() {
    switch (args_.size()) {
        case 2: return NodeResult(inputTensor(0).indexTensor(getArg<argIndices>(1).indices, colorKeep));
        case 3:
            return NodeResult(inputTensor(0).indexTensor(getArg<argIndices>(1).indices, getArg<argColor>(2)));
        default:
            failWith("Index op not impl");
    }
}

std::string IndexPutOp::name() const { return "IndexPut"; }
NodeResult IndexPutOp::run() {
    const QuarnTensor target = inputTensor(0);
    auto indices = getArg<argIndices>(1).indices;
    // The alternative held by argument 2 picks the write. A node's value comes from the evaluated
    // inputs, not from the argument itself; double and integer values are narrowed to float first.
    switch (argumentIndex(args_.at(2))) {
        case argNode: return NodeResult(target.indexPut(std::move(indices), inputTensor(2).tensor));
        case argDouble:
            return NodeResult(target.indexPut(std::move(indices), static_cast<float>(getArg<argDouble>(2))));
        case argFloat: return NodeResult(target.indexPut(std::move(indices), getArg<argFloat>(2)));
        case argInt: return NodeResult(target.indexPut(std::move(indices), static_cast<float>(getArg<argInt>(2))));
        default:
            failWith("index put variant not implemented");
    }
}

Interpolate2DOp::Interpolate2DOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    const auto first = firstInput();
    sizes_ = first->sizes();
    // Must come before the two writes, which index without a bounds check.
    requireSizes(sizes_, 4, "not implemented in interpolate2D sizes");
    sizes_[2] = getArg<argInt>(1);
    sizes_[3] = getArg<argInt>(2);
    order_ = first->order();
    device_ = first->device();
}
std::string Interpolate2DOp::name() const { return "interpolate2D"; }
NodeResult Interpolate2DOp::run() {
    return NodeResult(inputTensor(0).interpolate({getArg<argInt>(1), getArg<argInt>(2)}, getArg<argInterpolation>(3),
                                                 getArg<argBool>(4), getArg<argBool>(5)));
}

// The base constructor has to finish first, since the check depends on the order it copies from
// the input. It runs only the base validate(), so the check is called again here by name.
RepeatOp::RepeatOp(std::vector<OpArgument> args) : NodeOp(std::move(args)) { checkRepeatCounts(); }
std::string RepeatOp::name() const { return "Repeat"; }
void RepeatOp::validate() { checkRepeatCounts(); }
void RepeatOp::checkRepeatCounts() {
    const auto counts = getArg<argInt64List>(1);
    const std::int32_t dims = expectedDims(order_);
    logTrace("{} {}", counts, dims);
    // A bchw input needs four counts: {1, 2, 1, 1} passes, {2, 1} fails.
    if (counts.size() != static_cast<std::size_t>(dims)) {
        failWith("repeat op sizes error");
    }
}
NodeResult RepeatOp::run() {
    return NodeResult(inputTensor(0).repeat(getArg<argInt64List>(1), getArg<argColor>(2)));
}

ToColorOp::ToColorOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    const auto first = firstInput();
    sizes_ = first->sizes();
    requireSizes(sizes_, 2, "not implemented in tocolor sizes");
    sizes_[1] = channelsOfFormat(getArg<argColor>(1));
    order_ = first->order();
    device_ = first->device();
}
std::string ToColorOp::name() const { return "ToColor"; }
NodeResult ToColorOp::run() {
    // Used when argument 2 is absent; a given triple replaces all three values together.
    std::array<double, 3> parameters{100.0, 50.0, 110.0};
    if (args_.size() == 3) {
        parameters = getArg<argTriple>(2);
    } else if (args_.size() != 2) {
        failWith("tocolor not implemented");
    }
    // destination_ is undefined unless a consumer such as CatOp offered a part, and evaluation
    // drops it after this run.
    return NodeResult(inputTensor(0).convertColorFormat(getArg<argColor>(1), parameters.data(), destination_));
}

// Sizes and order come straight from the arguments run() uses; only the device is taken from the
// input.
ViewOp::ViewOp(std::vector<OpArgument> args) {
    args_ = std::move(args);
    sizes_ = getArg<argInt64List>(1);
    order_ = getArg<argOrder>(2);
    device_ = firstInput()->device();
}
std::string ViewOp::name() const { return "View"; }
NodeResult ViewOp::run() {
    return NodeResult(inputTensor(0).view(getArg<argInt64List>(1), getArg<argOrder>(2), getArg<argColor>(3)));
}

}  // namespace quarn
