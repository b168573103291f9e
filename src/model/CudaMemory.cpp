#include "model/CudaMemory.h"

#include <dlfcn.h>
#include <torch/cuda.h>

#include "common/Logging.h"

namespace quarn {

namespace {

// c10::cuda::CUDACachingAllocator::emptyCache() lives in libc10_cuda, which a CPU-only LibTorch
// does not have; its header does not even compile there, so it is looked up at run time.
using EmptyCacheFunction = void (*)();

EmptyCacheFunction emptyCacheFunction() {
    static const auto function = reinterpret_cast<EmptyCacheFunction>(
        dlsym(RTLD_DEFAULT, "_ZN3c104cuda20CUDACachingAllocator10emptyCacheEv"));
    return function;
}

}  // namespace

void releaseCudaCache() {
    if (!torch::cuda::is_available()) return;
    torch::cuda::synchronize();
    if (const auto emptyCache = emptyCacheFunction()) {
        emptyCache();
    } else {
        logDebug("cuda caching allocator not found");
    }
    torch::cuda::synchronize();
}

}  // namespace quarn
