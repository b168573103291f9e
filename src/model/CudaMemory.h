#pragma once

namespace quarn {

// Synchronises the CUDA device, releases the blocks that LibTorch's caching allocator keeps
// free, and synchronises again. Without a CUDA device it does nothing: the calls would throw and
// stop the retry after a failed run.
void releaseCudaCache();

}  // namespace quarn
