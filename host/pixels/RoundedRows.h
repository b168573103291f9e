#pragma once
#include <cstddef>

#include "platform/hostapi/Worlds.h"

namespace quarn::host {

// Rows of the host's picture (A, R, G, B floats) stored into a world's bytes and read back, one
// loop per pixel format over the whole row. 8-bit and 16-bit channels hold value * 255 and
// value * 32768, rounded half away from zero and clamped to 0 and the white (NaN as 0); float
// worlds hold the values as they are (GPU worlds as B, G, R, A).
//
// These round where the plug-in's own conversion (src/aehost/PixelRows) truncates. This is the
// host's store of pictures that mostly fall between a world's steps (a 16-bit file in an 8-bit
// world, 0..65535 in 0..32768, float files): each value goes to the nearest step, as a host holds
// a layer, where truncating would darken every such picture by half a step. The plug-in's
// truncation is its own conversion's fixed result, which its frames' bytes depend on.
void storeRow(PF_PixelFormat format, const float* argb, std::size_t pixels, unsigned char* row);
void loadRow(PF_PixelFormat format, const unsigned char* row, std::size_t pixels, float* argb);

}  // namespace quarn::host
