#include "host/cli/TorchThreads.h"

#include <ATen/Parallel.h>

namespace quarn::cli {

void setTorchThreads(int threads) { at::set_num_threads(threads); }

}  // namespace quarn::cli
