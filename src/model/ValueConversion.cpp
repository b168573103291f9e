/*
 * Turns framework values into TorchScript arguments, and LibTorch devices into the framework's
 * device types. toIValue chooses by the kind of content held and hands LibTorch values to
 * fromLibTorch, which rebuilds strings, numbers, booleans and None.
 */
#include "model/ValueConversion.h"

#include <ATen/core/List.h>


#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

namespace {

c10::IValue fromLibTorch(const c10::IValue& value) {
    if (value.isString()) return c10::IValue(std::string(value.toStringRef()));
    if (value.isInt()) {
        logTrace("int: {}", value.toInt());
        return c10::IValue(value.toInt());
    }
    if (value.isDouble()) return c10::IValue(value.toDouble());
    if (value.isBool()) return c10::IValue(value.toBool());
    if (value.isNone()) {
        logTrace("NONE:");
        return c10::IValue();
    }
    // Other kinds, such as tensors and tuples, go on as they are and share their contents.
    return value;
}

}  // namespace

c10::IValue toIValue(QuarnIValue value) {
    switch (value.index()) {
        case QuarnIValue::tensorIndex: return c10::IValue(value.toTensor().tensor);
        case QuarnIValue::libTorchIndex: return fromLibTorch(value.libTorchValue());
        case QuarnIValue::tensorListIndex: {
            c10::List<at::Tensor> list;
            // Keeps the order of the tensors; an empty list becomes an empty tensor list, not
            // None.
            for (const auto& t : value.tensorList()) list.push_back(t.tensor);
            return c10::IValue(list);
        }
        default:
            failWith("tensor contains no valid content");
    }
}

DeviceType deviceTypeOf(const c10::Device& device) {
    return device.is_cuda() ? deviceCuda : deviceCpu;
}

}  // namespace quarn
