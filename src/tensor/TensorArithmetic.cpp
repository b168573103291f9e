/*
 * Each operation runs the LibTorch call on the bare tensor and wraps the outcome through
 * withTensor, so the receiver's labels win and those of the operands are ignored. Operations that
 * change what the channels or dimensions mean then overwrite the colour or order label. The
 * results are new wrappers, but some, such as view, still share the receiver's storage.
 */
#include <ATen/ATen.h>
#include <ATen/TensorIndexing.h>

#include "tensor/QuarnTensor.h"

namespace quarn {

QuarnTensor QuarnTensor::add(const QuarnTensor& other) const { return withTensor(tensor.add(other.tensor)); }

QuarnTensor QuarnTensor::addScalar(double value) const { return withTensor(tensor.add(value)); }

QuarnTensor QuarnTensor::sub(const QuarnTensor& other) const { return withTensor(tensor.sub(other.tensor)); }

QuarnTensor QuarnTensor::mul(const QuarnTensor& other) const { return withTensor(tensor.mul(other.tensor)); }

QuarnTensor QuarnTensor::mulScalar(double value) const { return withTensor(tensor.mul(value)); }

QuarnTensor QuarnTensor::div(const QuarnTensor& other) const { return withTensor(tensor.div(other.tensor)); }

QuarnTensor QuarnTensor::divScalar(double value) const { return withTensor(tensor.div(value)); }

// The result takes the dividend's sign: -370 with 360 gives -10, not 350.
QuarnTensor QuarnTensor::fmod(double value) const { return withTensor(tensor.fmod(value)); }

// Strict: an element equal to `value` gives false.
QuarnTensor QuarnTensor::greaterThan(double value) const {
    QuarnTensor result = withTensor(tensor.gt(value));
    result.colorFormat = colorRaw;
    return result;
}

QuarnTensor QuarnTensor::clamp(double min, double max) const { return withTensor(tensor.clamp(min, max)); }

// 0.25 becomes -0.25, then 0.75.
QuarnTensor QuarnTensor::affine() const { return withTensor(tensor.mul(-1.0).add(1.0)); }

QuarnTensor QuarnTensor::sin() const { return withTensor(tensor.sin()); }

// Reduces over all elements to a zero-dimensional tensor, which broadcasts in later arithmetic.
QuarnTensor QuarnTensor::maxValue() const { return withTensor(tensor.max()); }

QuarnTensor QuarnTensor::minValue() const { return withTensor(tensor.min()); }

QuarnTensor QuarnTensor::norm() const {
    // Dimension 1 is taken whatever the order label says, so the data must have its channels
    // there. keepdim leaves a size of 1 in that place so that the division broadcasts per pixel:
    // channels 3 and 4 have norm 5 and become 0.6 and 0.8.
    return withTensor(tensor.div(tensor.norm(2, at::IntArrayRef{1}, /*keepdim=*/true)));
}

// With t = 5, a = 0, b = 10, c = 20, d = 40: 5 / 10 = 0.5, times 20 is 10, plus 20 is 30. Values
// outside a to b are extrapolated, not clamped.
QuarnTensor QuarnTensor::remapRange(QuarnTensor a, QuarnTensor b, QuarnTensor c, QuarnTensor d) const {
    return sub(a).div(b.sub(a)).mul(d.sub(c)).add(c);
}

QuarnTensor QuarnTensor::sum(std::vector<std::int64_t> dims, bool keepDim) const {
    return withTensor(tensor.sum(dims, keepDim));
}

// Already contiguous data is returned as it is, still sharing storage, so this is no substitute
// for a copy.
QuarnTensor QuarnTensor::contiguous() const { return withTensor(tensor.contiguous()); }

QuarnTensor QuarnTensor::view(std::vector<std::int64_t> sizes, DataOrder newOrder, ColorFormat newColor) const {
    // LibTorch throws when the element count differs or the strides cannot express the new sizes.
    QuarnTensor result = withTensor(tensor.view(sizes));
    result.order = newOrder;
    result.colorFormat = newColor;
    return result;
}

QuarnTensor QuarnTensor::repeat(std::vector<std::int64_t> repeats, ColorFormat newColor) const {
    QuarnTensor result = withTensor(tensor.repeat(repeats));
    result.colorFormat = newColor;
    return result;
}

QuarnTensor QuarnTensor::indexTensor(std::vector<at::indexing::TensorIndex> indices, ColorFormat newColor) const {
    // Slices and integers alone give a view, index tensors a copy, so the indices decide whether a
    // later indexPut on the result reaches the receiver.
    QuarnTensor result = withTensor(tensor.index(indices));
    if (newColor != colorKeep) result.colorFormat = newColor;
    return result;
}

QuarnTensor QuarnTensor::indexPut(std::vector<at::indexing::TensorIndex> indices, float value) const {
    QuarnTensor result(*this);
    result.tensor.index_put_(indices, value);
    return result;
}

QuarnTensor QuarnTensor::indexPut(std::vector<at::indexing::TensorIndex> indices, at::Tensor value) const {
    QuarnTensor result(*this);
    result.tensor.index_put_(indices, value);
    return result;
}

}  // namespace quarn
