#pragma once
#include "aehost/PixelFormats.h"
#include "model/InferenceOptions.h"
#include "platform/hostapi/Worlds.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

// The conversions between a world's pixel memory and tensors, once the pixel format and the
// memory (the world's rows, or its device memory for a GPU world) are known. Host pixels are
// read where they lie, row stride included; the only copies are the element-type and device
// moves, on the CPU each a single pass between the rows and the tensor. A world that is empty, has no memory or whose rows are shorter than its width
// is refused (err line, exception).

// Where the device memory of a GPU world can be wrapped: CUDA, or the CPU when LibTorch was
// built without it (a stand-in host then hands host memory as the GPU world's memory).
DeviceType gpuWorldDevice();

// The world's pixels as a "bchw" tensor with values in [0, 1]: fp32 (fp16 with half precision
// on CUDA), on CUDA when the run flags choose it.
QuarnTensor pixelsToTensor(const PF_EffectWorld& world, void* data, const PixelFormatInfo& format,
                           const RunFlags& flags, const InferenceOptions& options);

// The tensor in the world's channel order (fp32 for float formats), checked to cover the
// world: a smaller or malformed one is refused, a larger one is later cropped to it.
QuarnTensor worldColorTensor(const QuarnTensor& tensor, const PF_EffectWorld& world, const PixelFormatInfo& format);

// Those colours in the world's scale and element type, as rows of {height, width, 4} (a view;
// not necessarily contiguous), for a GPU world's device memory.
at::Tensor worldRows(const QuarnTensor& colors, const PF_EffectWorld& world, const PixelFormatInfo& format);

// Writes those colours into CPU pixel memory with the world's row stride, in one pass for fp32
// CPU tensors of any layout; the row padding repeats each row's last pixel.
void writeColorsToHostMemory(const QuarnTensor& colors, const PF_EffectWorld& world, void* data,
                             const PixelFormatInfo& format);

// The same into a GPU world's device memory, with device-to-device copies.
void writeRowsToDeviceMemory(const at::Tensor& rows, const PF_EffectWorld& world, void* deviceData,
                             const PixelFormatInfo& format);

}  // namespace quarn
