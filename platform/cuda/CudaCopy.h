#pragma once
#include <cstddef>

namespace quarn {

// Result of a copy when no CUDA runtime can be loaded (the runtime's "insufficient driver").
inline constexpr int cudaCopyNoRuntime = 35;

// Copies `bytes` bytes from device memory to device memory with the CUDA runtime, loaded at first
// use. Returns 0 on success, the runtime's error code otherwise.
int cudaCopyDeviceToDevice(void* destination, const void* source, std::size_t bytes);

// Replaces the copy (tests drive GPU-world code with host memory through it); null restores the
// runtime's copy. Returns the function in place before (null when it was the runtime's).
using DeviceCopyFunction = int (*)(void* destination, const void* source, std::size_t bytes);
DeviceCopyFunction setDeviceCopyFunction(DeviceCopyFunction copy);

}  // namespace quarn
