#pragma once
#include <cstdint>

namespace quarn::os {

// The operating system's id of the calling thread (the kernel's thread id here).
std::uint32_t currentThreadId();

}  // namespace quarn::os
