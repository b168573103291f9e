/*
 * Makes labelled tensors: constant, random and counting ones, and the concatenation of a list. The
 * factories turn the device and type labels into LibTorch options and wrap the result, after
 * checking any sizes the caller gives. zeros and ones can fill a tensor passed as into instead of
 * allocating. cat first brings its parts to one dtype, device and order.
 */
#include <ATen/ATen.h>

#include "common/Failure.h"
#include "common/Logging.h"
#include "tensor/CatInPlace.h"
#include "tensor/QuarnTensor.h"
#include "tensor/RandomGenerator.h"

namespace quarn {

namespace {

at::TensorOptions creationOptions(DeviceType device, TensorType dtype) {
    return at::TensorOptions()
        .dtype(toScalarType(dtype))
        .device(device == deviceCuda ? c10::Device(c10::DeviceType::CUDA) : c10::Device(c10::DeviceType::CPU))
        .requires_grad(false);
}

// defined() is tested first because asking an undefined tensor for its device throws. On a
// mismatch the callers allocate and leave into untouched.
bool fitsInto(const at::Tensor& into, const std::vector<std::int64_t>& sizes, const at::TensorOptions& options) {
    return into.defined() && into.sizes() == at::IntArrayRef(sizes) && into.dtype() == options.dtype() &&
           into.device() == options.device();
}

}  // namespace

// Zero extents and an empty list pass.
void checkSizes(std::vector<std::int64_t> sizes) {
    for (const auto size : sizes) {
        if (size < 0) {
            failWith("size cannot be negative");
        }
    }
}

QuarnTensor zeros(std::vector<std::int64_t> sizes, DataOrder order, DeviceType device, TensorType dtype,
                  ColorFormat colorFormat, const at::Tensor& into) {
    checkSizes(sizes);
    popCudaContexts(true);
    const auto options = creationOptions(device, dtype);
    // The fill is in place, so the returned tensor shares its storage with into.
    if (fitsInto(into, sizes, options)) return QuarnTensor(into.zero_(), order, colorFormat);
    return QuarnTensor(at::zeros(sizes, options), order, colorFormat);
}

QuarnTensor ones(std::vector<std::int64_t> sizes, DataOrder order, DeviceType device, TensorType dtype,
                 ColorFormat colorFormat, const at::Tensor& into) {
    checkSizes(sizes);
    const auto options = creationOptions(device, dtype);
    if (fitsInto(into, sizes, options)) return QuarnTensor(into.fill_(1), order, colorFormat);
    return QuarnTensor(at::ones(sizes, options), order, colorFormat);
}

QuarnTensor rand(std::vector<std::int64_t> sizes, DataOrder order, DeviceType device, TensorType dtype,
                 ColorFormat colorFormat, std::int32_t seed) {
    checkSizes(sizes);
    popCudaContexts(true);
    const auto options = creationOptions(device, dtype);
    // manual_seed sets generator state shared by the process, so the lock must span both seeding
    // and drawing. Otherwise another holder of the mutex could draw in between, and the seed would
    // no longer reproduce its numbers.
    std::lock_guard<std::recursive_mutex> lock(randomGeneratorMutex());
    at::manual_seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
    return QuarnTensor(at::rand(sizes, options), order, colorFormat);
}

QuarnTensor arange(std::int32_t start, std::int32_t end, DeviceType device, TensorType dtype) {
    popCudaContexts(true);
    QuarnTensor result(at::arange(start, end, creationOptions(device, dtype)), orderBc, colorRaw);
    // arange(2, 5) gives [2, 3, 4]; the added batch dimension makes it 1x3, as the orderBc label
    // says.
    result.tensor.unsqueeze_(0);
    return result;
}

QuarnTensor full(double value, DeviceType device) {
    return ones({1}, orderC, device, typeFp32, colorRaw).mulScalar(value);
}

QuarnTensor cat(std::vector<QuarnTensor> tensors, std::int64_t dim, DeviceType device, TensorType dtype,
                ColorFormat colorFormat, const at::Tensor& into) {
    if (tensors.empty()) {
        failWith("cat of an empty list");
    }
    // Read before the conversion below: dim counts in bchw, while the result returns to the first
    // part's order. Two hwc images joined along dim 1 thus gain channels.
    const DataOrder firstOrder = tensors.front().order;
    std::vector<QuarnTensor> common;
    common.reserve(tensors.size());
    for (const auto& t : tensors) common.push_back(t.toDtype(dtype).toDevice(device).convertOrder(orderBchw));
    std::vector<at::Tensor> parts;
    parts.reserve(common.size());
    for (const auto& t : common) {
        logTrace("cat device {}, type {}", t.tensor.device().str(), static_cast<int>(t.tensor.scalar_type()));
        parts.push_back(t.tensor);
    }
    // Takes over the first part's labels, so its colour format stays when colorKeep is passed.
    QuarnTensor result = common.front();
    result.tensor = catInPlace(parts, dim, into);
    // An undefined result means catInPlace did not do the join, and at::cat does it instead.
    if (!result.tensor.defined()) {
        // LibTorch lays its result out by its parts' layouts: a broadcast value joins as the
        // plane it stands for.
        for (at::Tensor& part : parts)
            if (isBroadcastValue(part)) part = part.contiguous();
        result.tensor = at::cat(parts, dim);
    }
    if (colorFormat != colorKeep) result.colorFormat = colorFormat;
    return result.convertOrder(firstOrder);
}

}  // namespace quarn
