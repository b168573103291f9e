/*
 * Builds labelled tensors, translates between LibTorch's element types and TensorType, and answers
 * questions about size and labels. Labels are set at construction and afterwards merely carried
 * along, so the queries trust them: device and type come straight from the labels, while height,
 * width and channels are read from the tensor's sizes as the order label interprets them.
 */
#include "tensor/QuarnTensor.h"

#include <ATen/ATen.h>

#include <stdexcept>

#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

namespace {

// Counterpart of toScalarType: both switches must list the same six pairs, or a tensor could be
// wrapped from one side but not created from the other.
TensorType tensorTypeOf(c10::ScalarType scalar) {
    switch (scalar) {
        case c10::ScalarType::Byte: return typeByte;
        case c10::ScalarType::Short: return typeShort;
        case c10::ScalarType::Half: return typeFp16;
        case c10::ScalarType::Float: return typeFp32;
        case c10::ScalarType::Bool: return typeBool;
        case c10::ScalarType::Int: return typeInt;
        default: break;
    }
    logError("{}", static_cast<std::int32_t>(scalar));
    failWith("scalar type not known");
}

}  // namespace

QuarnTensor::QuarnTensor() = default;
QuarnTensor::QuarnTensor(const QuarnTensor& other) = default;
QuarnTensor::QuarnTensor(QuarnTensor&& other) noexcept = default;
QuarnTensor& QuarnTensor::operator=(const QuarnTensor& other) = default;
QuarnTensor& QuarnTensor::operator=(QuarnTensor&& other) noexcept = default;
QuarnTensor::~QuarnTensor() = default;

QuarnTensor::QuarnTensor(at::Tensor data, DataOrder orderLabel, ColorFormat colorLabel)
    : tensor(std::move(data)), order(orderLabel), colorFormat(colorLabel) {
    // An undefined tensor has no element type: refused like any other unknown type.
    dtype = tensorTypeOf(tensor.defined() ? tensor.scalar_type() : c10::ScalarType::Undefined);
    // Read after the type check, which has already refused an undefined tensor.
    device = tensor.device().is_cuda() ? deviceCuda : deviceCpu;
}

QuarnTensor QuarnTensor::fromBlob(void* data, std::vector<std::int64_t> sizes, DataOrder order,
                                  DeviceType device, TensorType dtype, ColorFormat colorFormat) {
    const auto options = at::TensorOptions()
                             .dtype(toScalarType(dtype))
                             .device(device == deviceCuda ? c10::DeviceType::CUDA : c10::DeviceType::CPU);
    QuarnTensor result;
    // No deleter is passed, so releasing the last tensor leaves the memory to the caller. Strides
    // are taken as contiguous.
    result.tensor = at::from_blob(data, sizes, options);
    result.order = order;
    result.device = device;
    result.dtype = dtype;
    result.colorFormat = colorFormat;
    return result;
}

// Labels are not derived from `result`: a caller that changes layout, type or colour must set the
// matching label itself, as view does.
QuarnTensor QuarnTensor::withTensor(at::Tensor result) const {
    QuarnTensor out(*this);
    out.tensor = std::move(result);
    return out;
}

c10::ScalarType toScalarType(TensorType type) {
    switch (type) {
        case typeByte: return c10::ScalarType::Byte;
        case typeShort: return c10::ScalarType::Short;
        case typeFp16: return c10::ScalarType::Half;
        case typeFp32: return c10::ScalarType::Float;
        case typeBool: return c10::ScalarType::Bool;
        case typeInt: return c10::ScalarType::Int;
    }
    failWith("target type not implemented");
}

// Includes the storage offset: for a channelRange starting at channel 1 this points at that
// channel, not at the start of the storage.
void* tensorDataPtr(const QuarnTensor& t) { return t.tensor.data_ptr(); }

DeviceType tensorDevice(const QuarnTensor& t) { return t.device; }

TensorType tensorDtype(const QuarnTensor& t) { return t.dtype; }

std::int32_t tensorHeight(const QuarnTensor& t) { return getHeight(t.tensor.sizes().vec(), t.order); }

std::int32_t tensorWidth(const QuarnTensor& t) { return getWidth(t.tensor.sizes().vec(), t.order); }

std::int32_t tensorChannels(const QuarnTensor& t) {
    switch (t.order) {
        // There is no channel dimension to read here: sizes {2, 480, 640} answer 1.
        case orderBhw: return 1;
        case orderBchw:
        case orderBhwc:
        case orderBwhc:
        case orderChw:
        case orderHwc:
        case orderC:
        case orderBc: return channelCount(t.tensor.sizes().vec(), t.order);
        // A default-constructed tensor ends up here too, since orderNonInit is not listed.
        default: break;
    }
    logDebug("order: {}", static_cast<std::int32_t>(t.order));
    throw std::invalid_argument("order not implemented in get nchannels");
}

}  // namespace quarn
