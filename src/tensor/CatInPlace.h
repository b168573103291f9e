#pragma once
#include <ATen/core/Tensor.h>

#include <cstdint>
#include <vector>

namespace quarn {

// The parts joined along `dim` into one output that each output element is written to once,
// where LibTorch's cat would give a plain contiguous CPU tensor of at least
// reusedBufferMinimum bytes; undefined (nothing written) otherwise. The output is `into` when
// it has the result's sizes, type and device, else a reused buffer. A part that is one value
// seen everywhere (all strides 0) is filled in; a part that is already the output's own slice
// at its place is left as it is. Any other part that shares the output's memory makes the
// join fall back (undefined), as it would be overwritten while it is read.
at::Tensor catInPlace(const std::vector<at::Tensor>& parts, std::int64_t dim, const at::Tensor& into);

// Whether `t` is one value seen at every position: more than one element, and no stride
// other than 0 along a dimension longer than 1.
bool isBroadcastValue(const at::Tensor& t);

}  // namespace quarn
