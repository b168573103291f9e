#pragma once
#include <cstddef>

namespace quarn::os {

// Memory for large buffers that are written once and soon dropped: aligned to the huge page
// size and asked to be backed by transparent huge pages where the kernel offers them, so that
// first touching it faults once per 2 MiB instead of once per 4 KiB. Null when the memory is
// not there. Free with freeLargeBlock and the same byte count.
void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block, std::size_t bytes);

}  // namespace quarn::os
