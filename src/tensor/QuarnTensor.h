#pragma once
#include <ATen/core/Tensor.h>
#include <c10/core/ScalarType.h>

#include <cstdint>
#include <vector>

#include "tensor/TensorDims.h"
#include "tensor/TensorEnums.h"

namespace at::indexing {
struct TensorIndex;  // <ATen/TensorIndexing.h>, needed by callers that build index lists
}

namespace quarn {

// A LibTorch tensor with four labels: layout, device, element type and channel meaning.
// Copies share the tensor's storage. Every operation is const and returns a new QuarnTensor
// whose labels follow the operation's own rule (all others are carried over); only indexPut
// writes into the shared storage.
class QuarnTensor {
public:
    at::Tensor tensor;
    DataOrder order = orderNonInit;
    DeviceType device = deviceCpu;
    TensorType dtype = typeFp32;
    ColorFormat colorFormat = colorUnset;

    // An undefined tensor with the labels above.
    QuarnTensor();
    QuarnTensor(const QuarnTensor& other);
    QuarnTensor(QuarnTensor&& other) noexcept;
    QuarnTensor& operator=(const QuarnTensor& other);
    QuarnTensor& operator=(QuarnTensor&& other) noexcept;
    ~QuarnTensor();

    // Device and element type are read off the tensor; an element type without a TensorType
    // (double, 64-bit integers, ...) is refused.
    QuarnTensor(at::Tensor tensor, DataOrder order, ColorFormat colorFormat);

    // Wraps caller-owned memory without copying; the memory must outlive every tensor sharing it.
    // The labels are stored as given (a device other than 1 wraps CPU memory).
    static QuarnTensor fromBlob(void* data, std::vector<std::int64_t> sizes, DataOrder order,
                                DeviceType device, TensorType dtype, ColorFormat colorFormat);

    // Layout, always through "bchw".
    QuarnTensor convertOrder(DataOrder target) const;

    // Element-wise arithmetic, comparisons and reductions.
    QuarnTensor add(const QuarnTensor& other) const;
    QuarnTensor addScalar(double value) const;
    QuarnTensor sub(const QuarnTensor& other) const;
    QuarnTensor mul(const QuarnTensor& other) const;
    QuarnTensor mulScalar(double value) const;
    QuarnTensor div(const QuarnTensor& other) const;
    QuarnTensor divScalar(double value) const;
    QuarnTensor fmod(double value) const;
    // Bool data labelled raw; the dtype label stays the receiver's.
    QuarnTensor greaterThan(double value) const;
    QuarnTensor clamp(double min, double max) const;
    // 1 - t.
    QuarnTensor affine() const;
    QuarnTensor sin() const;
    QuarnTensor maxValue() const;
    QuarnTensor minValue() const;
    // t divided by its Euclidean norm over the channel dimension.
    QuarnTensor norm() const;
    // (t - a) / (b - a) * (d - c) + c, broadcasting.
    QuarnTensor remapRange(QuarnTensor a, QuarnTensor b, QuarnTensor c, QuarnTensor d) const;
    QuarnTensor sum(std::vector<std::int64_t> dims, bool keepDim) const;

    // Views, repetition and indexing.
    QuarnTensor contiguous() const;
    QuarnTensor view(std::vector<std::int64_t> sizes, DataOrder order, ColorFormat colorFormat) const;
    // The colour label is set to the argument, colorKeep included.
    QuarnTensor repeat(std::vector<std::int64_t> repeats, ColorFormat colorFormat) const;
    // colorKeep keeps the receiver's colour label.
    QuarnTensor indexTensor(std::vector<at::indexing::TensorIndex> indices, ColorFormat colorFormat) const;
    // In place: the receiver and every copy see the change.
    QuarnTensor indexPut(std::vector<at::indexing::TensorIndex> indices, float value) const;
    QuarnTensor indexPut(std::vector<at::indexing::TensorIndex> indices, at::Tensor value) const;

    // Devices and element types.
    QuarnTensor toDevice(DeviceType target) const;
    QuarnTensor toCpu() const;
    QuarnTensor toDtype(TensorType target) const;

    // Geometry, worked out in "bchw" and returned in the receiver's order.
    QuarnTensor fliplr() const;
    QuarnTensor flipud() const;
    // side 0 left, 1 top, 2 right, 3 bottom; any other side changes nothing.
    QuarnTensor mirrorExtend(std::int32_t side, std::int32_t amount) const;
    QuarnTensor padToMultiple(std::int32_t multiple) const;
    QuarnTensor extend(std::int32_t targetWidth) const;
    // padding pairs from the last dimension: left, right, top, bottom; mode padReplicate or padReflect.
    QuarnTensor pad(std::vector<std::int64_t> padding, std::int32_t mode) const;
    // sizes {height, width}.
    QuarnTensor interpolate(std::vector<std::int64_t> sizes, InterpolationMode mode, bool alignCorners,
                            bool antialias) const;
    QuarnTensor resizeAndPad(std::int32_t x, std::int32_t y, std::int32_t maxExt, std::int32_t padMode,
                             bool shrink, InterpolationMode interpMode) const;
    QuarnTensor dejitter(std::int32_t x, std::int32_t y, std::int32_t maxExt) const;

    // Colour: params points to three doubles, the L*a*b* scales (usually {100, 50, 110}).
    // `into`: as for `cat`, for the conversions that join an alpha plane to rgb.
    QuarnTensor convertColorFormat(ColorFormat target, const double* params, const at::Tensor& into = {}) const;
    QuarnTensor rgbToXyz() const;
    QuarnTensor xyzToRgb() const;
    QuarnTensor xyzToLab() const;
    QuarnTensor labToXyz() const;
    QuarnTensor rgbToLab(double p0, double p1, double p2) const;
    QuarnTensor labToRgb(double p0, double p1, double p2) const;
    QuarnTensor rgbToYcrcb() const;

private:
    // A copy of this wrapper holding `result` instead of its tensor.
    QuarnTensor withTensor(at::Tensor result) const;
};

// Creation. Device 1 is CUDA (default device), anything else the CPU; no gradient tracking.
// `into`, where given, is a part of a larger output that the result may be written into
// instead of memory of its own: it is used (and returned) when it has exactly the sizes, element
// type and device asked for, and left alone otherwise.
QuarnTensor zeros(std::vector<std::int64_t> sizes, DataOrder order, DeviceType device, TensorType dtype,
                  ColorFormat colorFormat, const at::Tensor& into = {});
QuarnTensor ones(std::vector<std::int64_t> sizes, DataOrder order, DeviceType device, TensorType dtype,
                 ColorFormat colorFormat, const at::Tensor& into = {});
// Uniform in [0, 1); seeds LibTorch's global generators with `seed` first.
QuarnTensor rand(std::vector<std::int64_t> sizes, DataOrder order, DeviceType device, TensorType dtype,
                 ColorFormat colorFormat, std::int32_t seed);
// [[start, ..., end - 1]], labelled "bc" and raw.
QuarnTensor arange(std::int32_t start, std::int32_t end, DeviceType device, TensorType dtype);
// One fp32 element, labelled "c" and raw.
QuarnTensor full(double value, DeviceType device);
// Joins along `dim` counted in "bchw"; the result has the first element's order, the given
// device and type, and the given colour (colorKeep: the first element's). An empty list throws.
// A large contiguous CPU result is written once: its memory is `into` when that has the result's
// sizes, type and device (a part of a larger output), else a reused buffer; each element is
// copied into its part of it, an element that is one value seen everywhere (stride 0) is filled
// in, and an element that already lies in its part is left as it is. The bytes are LibTorch's.
QuarnTensor cat(std::vector<QuarnTensor> tensors, std::int64_t dim, DeviceType device, TensorType dtype,
                ColorFormat colorFormat, const at::Tensor& into = {});

// Throws after "size cannot be negative" when an entry is negative.
void checkSizes(std::vector<std::int64_t> sizes);

// Pops the CUDA contexts current on the calling thread, at most 10; with pop false it only asks.
// Without a CUDA driver there are none.
void popCudaContexts(bool pop);

// Label and dimension queries on a tensor (its own sizes and order label).
c10::ScalarType toScalarType(TensorType type);
void* tensorDataPtr(const QuarnTensor& t);
DeviceType tensorDevice(const QuarnTensor& t);
TensorType tensorDtype(const QuarnTensor& t);
std::int32_t tensorHeight(const QuarnTensor& t);
std::int32_t tensorWidth(const QuarnTensor& t);
// Answers 1 for "bhw"; refuses "bch" and "ch".
std::int32_t tensorChannels(const QuarnTensor& t);

}  // namespace quarn
