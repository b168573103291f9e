#pragma once
#include <opencv2/core/mat.hpp>
#include <optional>
#include <string>

#include "host/pixels/Image.h"
#include "platform/os/RegularFile.h"

namespace quarn::cli {

// The files a render is written to: PNGs of 8 or 16 bits, or 32-bit float OpenEXR and TIFF.
enum class ImageFormat { png, exr, tiff };

// The format an output path names by its extension (.png, .exr, .tif or .tiff, any case).
std::optional<ImageFormat> imageFormatOf(const std::string& path);

// An image file as the host's picture of a layer frame (A, R, G, B, 0 to 1): 8-bit and 16-bit
// files are scaled by their white, float files taken as they are; grey and colour images
// without alpha become opaque. Only a regular file is read, and nothing waits on one that is
// not (a named pipe). Throws a usage error naming the file when it cannot be read.
host::Image readImageFile(const std::string& path);

// Why a path that is no regular file (or cannot be opened) is no image to read: "no such
// file", "it is a named pipe, not a regular file", or the system's reason.
std::string unreadableFileReason(os::PathKind kind, int error);

// A rendered frame as a BGRA image for a PNG. Frames of 8-bit worlds become 8-bit images,
// frames of 16-bit and float worlds 16-bit ones (0 to 1 scaled to 0 to 65535; floats clamped,
// NaN as 0). The alpha channel is kept.
cv::Mat pngImage(const host::Image& frame, int depth);

// A frame as a BGRA float image for OpenEXR and TIFF: every value as it is, NaN included.
cv::Mat floatImage(const host::Image& frame);

// A rendered frame in the file format of its path: 8-bit renders as 8-bit PNGs, 16 and 32-bit
// ones as 16-bit PNGs, and 32-bit ones as float OpenEXR or TIFF files.
cv::Mat outputImage(const host::Image& frame, int depth, ImageFormat format);

}  // namespace quarn::cli
