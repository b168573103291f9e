#pragma once
#include <ATen/core/Tensor.h>

namespace quarn {

// A contiguous fp32 CPU tensor for a world conversion's result. A frame's result is as large
// as the one before, so the memory of a released result of the same size is taken again when
// one is waiting (no page faults at all); otherwise it is fresh memory on huge pages. At most
// one released buffer is kept for each thread that has converted (their memory: a frame's
// worth of results each), freed when the module unloads. Results may be released on any
// thread. Out of memory: a std::bad_alloc.
at::Tensor conversionBuffer(at::IntArrayRef sizes);

}  // namespace quarn
