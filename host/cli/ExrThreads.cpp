#include "host/cli/ExrThreads.h"

#include <OpenEXR/ImfThreading.h>

#include <algorithm>

namespace quarn::cli {

void setExrThreads(int threads) { Imf::setGlobalThreadCount(std::max(threads, 0)); }

}  // namespace quarn::cli
