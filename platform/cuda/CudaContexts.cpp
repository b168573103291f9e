#include "platform/cuda/CudaContexts.h"

#include <atomic>

#include "platform/cuda/RuntimeLibrary.h"

namespace quarn {

namespace {

// The driver's result code when it is not there at all (CUDA_ERROR_NOT_INITIALIZED is 3,
// CUDA_ERROR_NO_DEVICE 100; this is CUDA_ERROR_SHARED_OBJECT_INIT_FAILED).
constexpr int noDriver = 303;

using GetCurrentFn = int (*)(void** context);
using PopCurrentFn = int (*)(void** context);

const RuntimeLibrary& driver() {
    static const RuntimeLibrary library{"libcuda.so.1", "libcuda.so"};
    return library;
}

void* driverCurrent() {
    static const auto get = reinterpret_cast<GetCurrentFn>(driver().symbol("cuCtxGetCurrent"));
    if (!get) return nullptr;
    void* context = nullptr;
    // A failed query (driver not initialised, no device) means no usable context.
    return get(&context) == 0 ? context : nullptr;
}

int driverPop() {
    static const auto pop = reinterpret_cast<PopCurrentFn>(driver().symbol("cuCtxPopCurrent_v2"));
    if (!pop) return noDriver;
    void* popped = nullptr;
    return pop(&popped);
}

std::atomic<void* (*)()> currentCall{&driverCurrent};
std::atomic<int (*)()> popCall{&driverPop};

}  // namespace

void* cudaCurrentContext() { return currentCall.load()(); }

int cudaPopCurrentContext() { return popCall.load()(); }

CudaContextCalls setCudaContextCalls(CudaContextCalls calls) {
    CudaContextCalls before;
    before.current = currentCall.exchange(calls.current ? calls.current : &driverCurrent);
    before.pop = popCall.exchange(calls.pop ? calls.pop : &driverPop);
    return before;
}

}  // namespace quarn
