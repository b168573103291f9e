#include "host/cli/ExrThreads.h"

#include <OpenEXR/ImfThreading.h>

namespace quarn::cli {

// One thread is the caller's own: a pool of one would only hand each block to another thread.
void setExrThreads(int threads) { Imf::setGlobalThreadCount(threads > 1 ? threads : 0); }

}  // namespace quarn::cli
