/*
 * Encodes pictures into file bytes in memory, and can run each encoder once ahead of time on a 1 x
 * 1 picture. Both go through encodeImage(), which turns a codec's failure into a render error.
 */
#include "host/cli/ImageEncoding.h"

#include <fmt/format.h>

#include <exception>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <utility>

#include "host/cli/CliError.h"
#include "host/cli/ExrBytes.h"
#include "host/cli/PathText.h"

namespace quarn::cli {

// `path` is used only in the error text; nothing is opened or written here.
std::vector<unsigned char> encodeImage(const cv::Mat& bgra, ImageFormat format,
                                       const std::string& path) {
    std::vector<unsigned char> bytes;
    bool encoded = false;
    try {
        if (format == ImageFormat::exr) {
            bytes = exrBytes(bgra);
            encoded = true;
        } else {
            encoded = cv::imencode(format == ImageFormat::png ? ".png" : ".tiff", bgra, bytes);
        }
    } catch (const std::exception& e) {
        throw renderError(fmt::format("cannot write {}: {}", pathText(path), e.what()));
    }
    // OpenCV can report failure by returning false as well as by throwing, and an empty buffer
    // from either encoder counts as a failure too.
    if (!encoded || bytes.empty())
        throw renderError(
            fmt::format("cannot write {}: the picture cannot be encoded", pathText(path)));
    return bytes;
}

void prepareImageEncoders() {
    const cv::Mat eight(1, 1, CV_8UC4, cv::Scalar::all(0));
    const cv::Mat floats(1, 1, CV_32FC4, cv::Scalar::all(0));
    // A format this build cannot encode fails where a file of it is written, named.
    for (const auto& [image, format] :
         {std::pair{&eight, ImageFormat::png}, std::pair{&floats, ImageFormat::tiff},
          std::pair{&floats, ImageFormat::exr}}) {
        // The try sits inside the loop, so a format that fails does not keep the following ones
        // from being encoded.
        try {
            encodeImage(*image, format, "");
        } catch (const CliError&) {
        }
    }
}

}  // namespace quarn::cli
