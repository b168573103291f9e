#include "host/cli/ExrThreads.h"

#include <OpenEXR/ImfThreading.h>

#include <algorithm>

#include "host/cli/FrameWriter.h"

namespace quarn::cli {

int exrThreads(int threads, int frames) {
    return std::max(threads, std::min(frames, writerThreads()));
}

// One thread is the caller's own: a pool of one would only hand each block to another thread.
void setExrThreads(int threads) { Imf::setGlobalThreadCount(threads > 1 ? threads : 0); }

}  // namespace quarn::cli
