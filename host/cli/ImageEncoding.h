#pragma once
#include <opencv2/core/mat.hpp>
#include <vector>

#include "host/cli/ImageFiles.h"

namespace quarn::cli {

// A BGRA image as the bytes of a file of the format (see outputImage), the bytes cv::imwrite
// writes for it: PNG and TIFF by OpenCV's encoders, OpenEXR by exrBytes. Made in memory, so that
// the file is written and checked by the renderer alone. Throws a render error naming `path`
// when the image cannot be encoded.
std::vector<unsigned char> encodeImage(const cv::Mat& bgra, ImageFormat format,
                                       const std::string& path);

// OpenCV builds its table of codecs, and libtiff and OpenEXR their own tables, on their first
// use, unguarded as far as ThreadSanitizer can see (they are not instrumented). Encoding a
// picture of each format once, here, on the thread that then starts the writers, has all of it
// built before another thread can race for it.
void prepareImageEncoders();

}  // namespace quarn::cli
