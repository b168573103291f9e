#pragma once
#include <ATen/core/Tensor.h>

namespace quarn {

// A contiguous fp32 CPU tensor for a world conversion's result. A frame's result is as large
// as the one before, so the memory of the calling thread's last released result is taken
// again when it fits (no page faults at all); otherwise it is fresh memory on huge pages. Each
// thread keeps at most one released buffer; it is freed when the thread ends. Safe to release
// on any thread. Out of memory: a std::bad_alloc.
at::Tensor conversionBuffer(at::IntArrayRef sizes);

}  // namespace quarn
