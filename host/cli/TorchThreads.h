#pragma once
#include <optional>

namespace quarn::cli {

// LibTorch's intra-op threads for the whole process: the plug-in loads the same library, so it
// runs its models on this many threads, and the host's row loops (OpenMP, the same run-time) run
// on as many. Without a count, LibTorch's own choice. Either is set on the calling thread at
// once: otherwise the first frame's worlds would be filled on OpenMP's default of one thread a
// core.
void setTorchThreads(std::optional<int> threads);

// The calling thread's OpenMP threads as LibTorch's setting says: a thread of our own starts
// with OpenMP's default, whatever --threads said. One of `sharers` threads whose row loops may
// run at the same time takes its share of them (at least one), so that together they start no
// more than the render thread alone.
void adoptTorchThreads(int sharers = 1);

// LibTorch's intra-op thread count as it stands.
int torchThreads();

}  // namespace quarn::cli
