/*
 * Supplies the row loops used where the CPU lacks AVX2.
 */
#include "aehost/PixelRowLoops.h"

namespace quarn {

PixelRowKernels plainPixelRowKernels() { return pixelrows::rowKernels(); }

}  // namespace quarn
