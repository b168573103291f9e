#pragma once
#include "platform/hostapi/HostAPI.h"

namespace hosttest {

// Copies the overlap of two worlds of one format, row by row with each world's rowbytes,
// inverting R, G and B when asked. `src` and `dst` are the worlds' pixel memory (their device
// memory for GPU worlds). False for a format the plug-in does not know.
bool renderPixels(const PF_EffectWorld& srcWorld, const void* src, const PF_EffectWorld& dstWorld, void* dst,
                  PF_PixelFormat format, bool invert);

}  // namespace hosttest
