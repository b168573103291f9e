/*
 * Pops the current context and asks again until none is left or the cap ends the loop.
 */
#include "platform/cuda/CudaContexts.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

namespace {
// Bounds the loop.
constexpr int maxPoppedContexts = 10;
}

void popCudaContexts(bool pop) {
    void* context = cudaCurrentContext();
    for (int popped = 0; pop && context != nullptr && popped < maxPoppedContexts; ++popped) {
        cudaPopCurrentContext();
        context = cudaCurrentContext();
    }
}

}  // namespace quarn
