/*
 * Copies between device buffers through the function installed in one atomic slot, or through the
 * CUDA runtime's cudaMemcpy while the slot holds null.
 */
#include "platform/cuda/CudaCopy.h"

#include <atomic>

#include "platform/cuda/RuntimeLibrary.h"

namespace quarn {

namespace {

constexpr int memcpyDeviceToDevice = 3;  // cudaMemcpyDeviceToDevice

using MemcpyFn = int (*)(void* destination, const void* source, std::size_t bytes, int kind);

int runtimeCopy(void* destination, const void* source, std::size_t bytes) {
    static const RuntimeLibrary runtime{"libcudart.so", "libcudart.so.13", "libcudart.so.12",
                                        "libcudart.so.11.0"};
    // Looked up once per process, even when threads race here; a failed lookup is kept too, so
    // later calls return 35 without another try.
    static const auto copy = reinterpret_cast<MemcpyFn>(runtime.symbol("cudaMemcpy"));
    if (!copy) return cudaCopyNoRuntime;
    return copy(destination, source, bytes, memcpyDeviceToDevice);
}

std::atomic<DeviceCopyFunction> copyCall{nullptr};

}  // namespace

int cudaCopyDeviceToDevice(void* destination, const void* source, std::size_t bytes) {
    // Loaded once, so that the null test and the call use the same pointer while another thread
    // swaps it.
    const DeviceCopyFunction replaced = copyCall.load();
    return replaced ? replaced(destination, source, bytes) : runtimeCopy(destination, source, bytes);
}

DeviceCopyFunction setDeviceCopyFunction(DeviceCopyFunction copy) { return copyCall.exchange(copy); }

}  // namespace quarn
