#pragma once
#include <ATen/core/Tensor.h>

#include <cstddef>

namespace quarn {

// A contiguous CPU tensor of `dtype` for a large result that every frame makes again: a world
// conversion's result, a concatenation's output, a resize's. A frame's results are as large as
// the last frame's, so the memory of a released result of the same byte count is taken again
// when one is waiting (no page faults at all); otherwise it is fresh memory on huge pages.
// Memory is parked only when the last tensor using it lets go, so a result still held (by the
// result cache, a later node, another render thread) is never handed out. Released blocks are
// kept up to as many as the taking threads have held at once at most (a frame's worth for each
// render thread), the oldest dropped first; they are freed when the module unloads. Results may
// be released on any thread. Out of memory: a std::bad_alloc.
at::Tensor reusedBuffer(at::IntArrayRef sizes, at::ScalarType dtype = at::kFloat);

// Results smaller than this come from LibTorch's allocator: huge-page blocks would waste more
// than the faults they save.
inline constexpr std::size_t reusedBufferMinimum = std::size_t{1} << 20;

// reusedBuffer for a CPU result of at least reusedBufferMinimum bytes, at::empty otherwise.
at::Tensor largeResult(at::IntArrayRef sizes, const at::TensorOptions& options);

}  // namespace quarn
