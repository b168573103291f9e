#pragma once
// The antialiased bilinear resize of a float "bchw" tensor on the CPU (align corners off), with
// precomputed taps instead of LibTorch's per-element index and weight lookups. It gives the same
// bytes as at::_upsample_bilinear2d_aa: the same taps in the same float arithmetic, the same pass
// order and the same multiply-adds, fused exactly when LibTorch's own kernel is. It stands in only
// once a probe in the process has shown LibTorch's own bytes, so a LibTorch built to sum
// otherwise keeps resizing itself.
#include <ATen/ATen.h>

#include <cstdint>

namespace quarn {

// Whether antialiasedBilinear can stand in for LibTorch's resize of this input to height x width.
bool antialiasedBilinearCovers(const at::Tensor& input, std::int64_t height, std::int64_t width);

// Only for what antialiasedBilinearCovers accepts.
at::Tensor antialiasedBilinear(const at::Tensor& input, std::int64_t height, std::int64_t width);

}  // namespace quarn
