#include "host/cli/TorchThreads.h"

#include <ATen/Parallel.h>
#include <omp.h>

#include <algorithm>

namespace quarn::cli {

void setTorchThreads(std::optional<int> threads) {
    if (threads)
        at::set_num_threads(*threads);
    else
        adoptTorchThreads();
}

void adoptTorchThreads(int sharers) {
    at::init_num_threads();
    // OpenMP's own setting is the calling thread's alone; LibTorch's would set every thread's.
    if (sharers > 1) omp_set_num_threads(std::max(1, omp_get_max_threads() / sharers));
}

int torchThreads() { return at::get_num_threads(); }

}  // namespace quarn::cli
