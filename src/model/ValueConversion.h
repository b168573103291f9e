#pragma once
#include <ATen/core/ivalue.h>
#include <c10/core/Device.h>

#include "values/QuarnIValue.h"
#include "tensor/TensorEnums.h"

namespace quarn {

// A framework value as a module argument. Tensors share their data. Numbers and nested lists
// cannot be handed to a model: they are refused after an err line.
c10::IValue toIValue(QuarnIValue value);

// CPU 0, CUDA 1, any other kind of device 0.
DeviceType deviceTypeOf(const c10::Device& device);

}  // namespace quarn
