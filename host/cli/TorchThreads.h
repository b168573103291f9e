#pragma once
#include <optional>

namespace quarn::cli {

// LibTorch's intra-op threads for the whole process: the plug-in loads the same library, so it
// runs its models on this many threads, and the host's row loops (OpenMP, the same run-time) run
// on as many. Without a count, LibTorch's own choice, set before the first frame: otherwise the
// first frame's worlds would be filled on OpenMP's default of one thread a core.
void setTorchThreads(std::optional<int> threads);

}  // namespace quarn::cli
