// Built with AVX2 (see CMakeLists.txt); called only where the CPU has it.
#include "aehost/PixelRowLoops.h"

namespace quarn {

PixelRowKernels avx2PixelRowKernels() { return pixelrows::rowKernels(); }

}  // namespace quarn
