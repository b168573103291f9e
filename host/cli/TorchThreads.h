#pragma once

namespace quarn::cli {

// LibTorch's intra-op threads for the whole process: the plug-in loads the same library, so it
// runs its models on this many threads.
void setTorchThreads(int threads);

}  // namespace quarn::cli
