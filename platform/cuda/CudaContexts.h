#pragma once

namespace quarn {

// The CUDA driver's context stack of the calling thread. The driver is loaded at first use; on a
// machine without one there is never a current context and popping does nothing.

// The current context, or null.
void* cudaCurrentContext();
// Pops the current context; returns the driver's result code (non-zero without a driver).
int cudaPopCurrentContext();

// The two calls, replaceable so that code driving the context stack can be tested without a
// driver. Passing a null member restores the driver's call for it. Returns the calls in place before.
struct CudaContextCalls {
    void* (*current)() = nullptr;
    int (*pop)() = nullptr;
};
CudaContextCalls setCudaContextCalls(CudaContextCalls calls);

}  // namespace quarn
