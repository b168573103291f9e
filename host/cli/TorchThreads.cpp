#include "host/cli/TorchThreads.h"

#include <ATen/Parallel.h>

namespace quarn::cli {

void setTorchThreads(std::optional<int> threads) {
    if (threads)
        at::set_num_threads(*threads);
    else
        adoptTorchThreads();
}

void adoptTorchThreads() { at::init_num_threads(); }

int torchThreads() { return at::get_num_threads(); }

}  // namespace quarn::cli
