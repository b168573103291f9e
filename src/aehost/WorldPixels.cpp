#include "aehost/WorldPixels.h"

#include <ATen/ATen.h>

#include <cstdint>
#include <exception>

#include "tensor/ReusedBuffers.h"
#include "aehost/PixelRows.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "platform/cuda/CudaCopy.h"

namespace quarn {

namespace {

// The checks every world passes before its memory is touched; returns the row stride in
// channel elements.
std::int64_t checkedRowStride(const PF_EffectWorld& world, const void* data, const PixelFormatInfo& format) {
    if (data == nullptr) failWith("world has no pixel memory");
    if (world.width <= 0 || world.height <= 0) {
        logError("world size {} x {}", world.width, world.height);
        failWith("world is empty");
    }
    const std::int64_t rowBytes = world.rowbytes;
    if (rowBytes < static_cast<std::int64_t>(world.width) * format.bytesPerPixel() ||
        rowBytes % format.bytesPerChannel != 0) {
        logError("rowbytes {} for width {}", world.rowbytes, world.width);
        failWith("world rows do not hold its width");
    }
    return rowBytes / format.bytesPerChannel;
}

c10::Device deviceOf(DeviceType device) {
    return device == deviceCuda ? c10::Device(c10::DeviceType::CUDA) : c10::Device(c10::DeviceType::CPU);
}

// The memory as {height, padded width, 4} with the world's row stride, on `device`.
at::Tensor wrapRows(void* data, const PF_EffectWorld& world, std::int64_t stride, std::int64_t columns,
                    const PixelFormatInfo& format, DeviceType device) {
    const auto options = at::TensorOptions().dtype(toScalarType(format.wrapType)).device(deviceOf(device));
    return at::from_blob(data, {world.height, columns, 4}, {stride, 4, 1}, options);
}

// The conversion as a chain of tensor steps, for pixels or results on a device.
at::Tensor convertedOnDevice(const PF_EffectWorld& world, void* data, std::int64_t stride,
                             const PixelFormatInfo& format, DeviceType home, const RunFlags& flags,
                             const InferenceOptions& options) {
    // Only the world's own columns are wrapped: the row padding never enters the tensor.
    const at::Tensor wrapped = wrapRows(data, world, stride, world.width, format, home).unsqueeze(0);

    at::Tensor t;
    if (format.wrapType == typeShort) {
        // Channels hold 0..32768; 32768 reads as -32768 in a signed 16-bit element.
        t = wrapped.to(at::kInt).bitwise_and_(0xFFFF).to(at::kFloat);
    } else {
        t = wrapped.to(at::kFloat);
    }
    if (flags.device == deviceCuda) {
        t = t.to(deviceOf(deviceCuda));
        if (options.halfPrecision) t = t.to(at::kHalf);
    }
    t = t.permute({0, 3, 1, 2});
    if (t.is_alias_of(wrapped)) {
        // Float worlds arrive without a copy: the host's pixels must not be changed in place.
        return format.maxValue != 1.0 ? t.mul(1.0 / format.maxValue).clamp_(0.0, 1.0) : t.clamp(0.0, 1.0);
    }
    if (format.maxValue != 1.0) t.mul_(1.0 / format.maxValue);
    return t.clamp_(0.0, 1.0);
}

}  // namespace

DeviceType gpuWorldDevice() { return at::hasCUDA() ? deviceCuda : deviceCpu; }

QuarnTensor pixelsToTensor(const PF_EffectWorld& world, void* data, const PixelFormatInfo& format,
                           const RunFlags& flags, const InferenceOptions& options) {
    const std::int64_t stride = checkedRowStride(world, data, format);
    const DeviceType home = format.gpu ? gpuWorldDevice() : deviceCpu;
    at::Tensor t;
    if (home == deviceCpu && flags.device != deviceCuda) {
        // One pass straight into the result, which lies in memory as the pixels do (channels
        // last); the chain of tensor steps gives the very same values.
        t = reusedBuffer({1, world.height, world.width, 4}).permute({0, 3, 1, 2});
        readPixelRows(world, data, stride, format, t);
    } else {
        t = convertedOnDevice(world, data, stride, format, home, flags, options);
    }
    QuarnTensor result(t, orderBchw, format.colorFormat);
    logInfo("created tensor is on {} with res {} {}", deviceName(result.device), world.width, world.height);
    return result;
}

QuarnTensor worldColorTensor(const QuarnTensor& tensor, const PF_EffectWorld& world, const PixelFormatInfo& format) {
    if (!tensor.tensor.defined()) failWith("tensor to write is empty");
    logInfo("tensor device and format {} {}", deviceName(tensor.device), tensorTypeName(tensor.dtype));
    logDebug("in sizes {}", tensor.tensor.sizes().vec());
    logDebug("format {}", tensorTypeName(tensor.dtype));
    logDebug("out sizes {}, {}", world.height, world.width);
    logTrace("{}", format.name);

    static const double labScales[3] = {100.0, 50.0, 110.0};
    QuarnTensor converted;
    switch (format.format) {
        case PF_PixelFormat_ARGB128:
            converted = tensor.toDtype(typeFp32).convertColorFormat(colorArgb, labScales);
            break;
        case PF_PixelFormat_GPU_BGRA128:
            converted = tensor.toDtype(typeFp32).convertColorFormat(colorBgra, labScales);
            break;
        case PF_PixelFormat_ARGB64:
        case PF_PixelFormat_ARGB32: converted = tensor.convertColorFormat(colorArgb, labScales); break;
        default: failWith("wrong format");
    }

    const at::Tensor& t = converted.tensor;
    if (t.dim() != 4 || t.size(0) < 1 || t.size(1) != 4 || t.size(2) < world.height || t.size(3) < world.width) {
        logError("tensor of sizes {} for a world of {} x {}", t.sizes().vec(), world.width, world.height);
        failWith("tensor does not cover the output world");
    }
    return converted;
}

at::Tensor worldRows(const QuarnTensor& colors, const PF_EffectWorld& world, const PixelFormatInfo& format) {
    at::Tensor t = colors.tensor;
    if (format.wrapType != typeFp32) {
        // Scaled into a tensor of its own, which may then be clamped in place.
        t = t.mul(format.maxValue).clamp_(0.0, format.maxValue);
    }
    at::Tensor rows = t.select(0, 0).permute({1, 2, 0}).narrow(0, 0, world.height).narrow(1, 0, world.width);
    // 16-bit channels go through 32-bit integers: 32768 has no signed 16-bit value of its own
    // and must land as 0x8000; the 8-bit cast truncates on its own.
    if (format.wrapType == typeShort) rows = rows.to(at::kInt);
    return rows;
}

namespace {

std::int64_t paddedColumns(const PF_EffectWorld& world, const PixelFormatInfo& format) {
    const std::int64_t padded = world.rowbytes / format.bytesPerPixel();
    logTrace("padded width: {}", padded);
    logTrace("num elements: {}", padded * format.bytesPerPixel() * static_cast<std::int64_t>(world.height));
    return padded;
}

// The padding columns repeat the last pixel of each row.
at::Tensor paddingOf(const at::Tensor& rows, std::int64_t columns) {
    const std::int64_t width = rows.size(1);
    return rows.narrow(1, width - 1, 1).expand({rows.size(0), columns - width, 4});
}

}  // namespace

void writeColorsToHostMemory(const QuarnTensor& colors, const PF_EffectWorld& world, void* data,
                             const PixelFormatInfo& format) {
    const std::int64_t stride = checkedRowStride(world, data, format);
    const std::int64_t columns = paddedColumns(world, format);
    if (writePixelRows(colors.tensor, world, data, stride, format)) return;
    // Other element types and devices take the chain of tensor steps.
    const at::Tensor source = worldRows(colors, world, format).to(c10::Device(c10::DeviceType::CPU));
    at::Tensor target = wrapRows(data, world, stride, columns, format, deviceCpu);
    target.narrow(1, 0, world.width).copy_(source);
    if (columns > world.width) target.narrow(1, world.width, columns - world.width).copy_(paddingOf(source, columns));
}

void writeRowsToDeviceMemory(const at::Tensor& rows, const PF_EffectWorld& world, void* deviceData,
                             const PixelFormatInfo& format) {
    checkedRowStride(world, deviceData, format);
    const std::int64_t columns = paddedColumns(world, format);
    at::Tensor source = rows.to(deviceOf(gpuWorldDevice())).to(toScalarType(format.wrapType));
    if (columns > world.width) source = at::cat({source, paddingOf(source, columns)}, 1);
    source = source.contiguous();

    const std::size_t rowBytes = static_cast<std::size_t>(columns) * format.bytesPerPixel();
    auto* target = static_cast<unsigned char*>(deviceData);
    const auto* from = static_cast<const unsigned char*>(source.data_ptr());
    // One copy when the rows lie back to back, else one per row with the world's stride.
    const bool packed = static_cast<std::size_t>(world.rowbytes) == rowBytes;
    const std::int64_t copies = packed ? 1 : world.height;
    const std::size_t bytesPerCopy = packed ? rowBytes * static_cast<std::size_t>(world.height) : rowBytes;
    for (std::int64_t y = 0; y < copies; ++y) {
        const int err = cudaCopyDeviceToDevice(target + y * static_cast<std::size_t>(world.rowbytes),
                                               from + y * rowBytes, bytesPerCopy);
        if (err != 0) {
            logError("cuda error: {}", err);
            failWith("cuda copy error");
        }
    }
}

}  // namespace quarn
