#pragma once
// The host's worlds as they were built pixel by pixel before the row loops, kept as the oracle
// that the faster path must match byte for byte.
#include <array>
#include <vector>

#include "host/pixels/Image.h"
#include "platform/hostapi/Worlds.h"

namespace hosttest::oracle {

using quarn::host::Image;

// A world's whole memory: the guard bytes, the rows with their padding, the guard bytes.
struct WorldBytes {
    A_long width = 0;
    A_long height = 0;
    A_long rowbytes = 0;
    std::vector<unsigned char> memory;

    unsigned char* pixels();
    const unsigned char* pixels() const;
    std::array<float, 4> pixel(PF_PixelFormat format, A_long x, A_long y) const;
    void setPixel(PF_PixelFormat format, A_long x, A_long y, const std::array<float, 4>& argb);
};

WorldBytes newWorld(A_long width, A_long height, PF_PixelFormat format, A_long paddingPixels);
WorldBytes fromImage(const Image& image, PF_PixelFormat format, A_long paddingPixels);
Image toImage(const WorldBytes& world, PF_PixelFormat format);

Image downsampled(const Image& image, PF_RationalScale x, PF_RationalScale y);
Image cropped(const Image& image, const PF_LRect& rect);

// A layer frame's world: downsampled, then cut to the region (when there is one).
WorldBytes layerWorld(const Image& frame, PF_RationalScale x, PF_RationalScale y,
                      const PF_LRect* region, PF_PixelFormat format, A_long paddingPixels);

}  // namespace hosttest::oracle
