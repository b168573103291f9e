/*
 * Moves a tensor to another device or element type and updates the matching label on the returned
 * object, leaving this one's labels as they were.
 */
#include <ATen/ATen.h>

#include "common/Logging.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

QuarnTensor QuarnTensor::toDevice(DeviceType target) const {
    QuarnTensor result(*this);
    const auto options =
        at::TensorOptions().device(target == deviceCuda ? c10::DeviceType::CUDA : c10::DeviceType::CPU);
    popCudaContexts(true);
    // With copy=false, data already on the target device is not duplicated, so the result can
    // share storage with this tensor.
    result.tensor = tensor.to(options, /*non_blocking=*/false, /*copy=*/false);
    logDebug("tensor is now on {}", deviceName(target));
    result.device = target;
    return result;
}

QuarnTensor QuarnTensor::toCpu() const { return toDevice(deviceCpu); }

QuarnTensor QuarnTensor::toDtype(TensorType target) const {
    QuarnTensor result(*this);
    const c10::ScalarType scalar = toScalarType(target);
    popCudaContexts(true);
    result.tensor = tensor.to(scalar);
    result.dtype = target;
    logDebug("tensor now has format {}", tensorTypeName(target));
    return result;
}

}  // namespace quarn
