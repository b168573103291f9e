#pragma once
#include <opencv2/core/mat.hpp>
#include <vector>

namespace quarn::cli {

// A BGRA float image as the bytes of an OpenEXR file: R, G, B and A as 32-bit floats,
// ZIP-compressed in blocks of lines, on OpenEXR's threads (see ExrThreads.h). These are the
// bytes OpenCV's imwrite writes with IMWRITE_EXR_TYPE_FLOAT; OpenCV's imencode would make them
// in a file of the system's temporary folder and read that back, unchecked. Throws
// std::exception when OpenEXR fails.
std::vector<unsigned char> exrBytes(const cv::Mat& bgra);

}  // namespace quarn::cli
