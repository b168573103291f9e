#pragma once
#include <cstddef>
#include <string>

#include <opencv2/core/mat.hpp>

namespace quarn::cli {

// The pixels of one ARGB host world: `height` rows of `width` pixels, each row `rowbytes`
// long; channels of 8 bits (0..255), 16 bits (0..32768) or 32-bit float (0..1, unclamped).
struct WorldPixels {
    void* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t rowbytes = 0;
    int depth = 8;  // 8, 16 or 32
};

// An image file as BGRA, 8 or 16 bits per channel (or float where the format holds floats);
// grey and colour images without alpha become opaque. Throws a usage error naming the file when
// it cannot be read.
cv::Mat readImageFile(const std::string& path);

// Writes a BGRA image from `readImageFile` (any of its depths) into the world, which must be of
// the image's size, converting to the world's depth with rounding.
void imageToWorld(const cv::Mat& image, const WorldPixels& world);

// The world as a BGRA image for a PNG: 8-bit worlds as 8 bits, 16-bit and float worlds as
// 16 bits (0..32768 and 0..1 scaled to 0..65535; floats clamped). The alpha channel is kept.
cv::Mat worldToImage(const WorldPixels& world);

// Writes the image as a PNG, creating missing folders. Throws a render error on failure.
void writePng(const std::string& path, const cv::Mat& image);

}  // namespace quarn::cli
