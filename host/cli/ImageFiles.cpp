/*
 * Converts between image files and the host's float ARGB pictures. On the way in, a file is
 * checked, decoded, widened to four BGRA channels, scaled to 0 to 1 and reversed into the host's
 * channel order. On the way out, outputImage() sends PNGs through pngSamples() and the other
 * formats through floatImage(), which only reverses the channels. The sample depths readBgra()
 * lets through are the ones whiteOf() has a scale for, so the two have to change together.
 */
#include "host/cli/ImageFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <system_error>
#include <vector>

#include "host/cli/CliError.h"
#include "host/cli/PathText.h"
#include "host/cli/PngSamples.h"

namespace quarn::cli {

namespace {

// BGRA and ARGB are each other's reverse.
void reverseChannels(const cv::Mat& from, cv::Mat& to) {
    // Pairs of source and target channel: 0 to 3, 1 to 2, 2 to 1, 3 to 0. The same table therefore
    // serves both directions. mixChannels does not allocate its target, so `to` must already have
    // the right size and type.
    const int fromTo[] = {0, 3, 1, 2, 2, 1, 3, 0};
    cv::mixChannels(&from, 1, &to, 1, fromTo, 4);
}

// OpenCV decodes and encodes OpenEXR only when this is set before its first use of the codec;
// a value the user set stays.
void enableOpenExr() {
    // The static makes setenv run once, on the first call; its last argument, 0, is what keeps an
    // existing value.
    static const bool enabled = ::setenv("OPENCV_IO_ENABLE_OPENEXR", "1", 0) == 0;
    (void)enabled;
}

cv::Mat readBgra(const std::string& path) {
    enableOpenExr();
    {
        // OpenCV opens the path itself, and a named pipe's open waits for a writer.
        const os::ReadableFile file(path);
        if (!file.isOpen()) {
            throw usageError(fmt::format("cannot read image {}: {}", pathText(path),
                                         unreadableFileReason(file.kind(), file.error())));
        }
    }
    cv::Mat image;
    try {
        // IMREAD_UNCHANGED keeps the file's sample depth and alpha channel, where OpenCV's default
        // would reduce the image to 8-bit colour.
        image = cv::imread(path, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception&) {
        // A decoder that throws is treated like one that returns nothing: both end in the error
        // below.
        image.release();
    }
    if (image.empty()) {
        throw usageError(
            fmt::format("cannot read image {}: not an image file this build can decode",
                        pathText(path)));
    }
    const int depth = image.depth();
    if (depth != CV_8U && depth != CV_16U && depth != CV_32F) {
        throw usageError(fmt::format(
            "cannot read image {}: its samples are neither 8-bit, 16-bit nor float", pathText(path)));
    }
    cv::Mat bgra;
    // cvtColor fills a new alpha channel with the depth's full value (255, 65535 or 1.0), which
    // readImageFile() then scales to 1, opaque.
    switch (image.channels()) {
        case 1:
            cv::cvtColor(image, bgra, cv::COLOR_GRAY2BGRA);
            break;
        case 3:
            cv::cvtColor(image, bgra, cv::COLOR_BGR2BGRA);
            break;
        case 4:
            bgra = image;
            break;
        default:
            throw usageError(fmt::format(
                "cannot read image {}: {} channels (grey, colour or colour with alpha expected)",
                pathText(path), image.channels()));
    }
    return bgra;
}

double whiteOf(int cvDepth) {
    switch (cvDepth) {
        case CV_8U:
            return 255.0;
        case CV_16U:
            return 65535.0;
        // Reached for float samples only, since readBgra() refuses the other depths; a factor of 1
        // leaves them unscaled, values above 1 included.
        default:
            return 1.0;
    }
}

}  // namespace

std::optional<ImageFormat> imageFormatOf(const std::string& path) {
    const auto dot = path.rfind('.');
    // A slash after the last dot means that the dot belongs to a folder: "out.d/frame" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png") return ImageFormat::png;
    if (extension == "exr") return ImageFormat::exr;
    if (extension == "tif" || extension == "tiff") return ImageFormat::tiff;
    return std::nullopt;
}

// `error` is an errno value and matters only for an unreadable path; 0 means that the caller has
// none to give.
std::string unreadableFileReason(os::PathKind kind, int error) {
    switch (kind) {
        case os::PathKind::missing:
            return "no such file";
        case os::PathKind::unreadable:
            return error != 0 ? std::strerror(error) : "it cannot be read";
        default:
            return fmt::format("it is {}, not a regular file", os::pathKindName(kind));
    }
}

host::Image readImageFile(const std::string& path) {
    const cv::Mat bgra = readBgra(path);
    host::Image image;
    image.width = bgra.cols;
    image.height = bgra.rows;
    // The cast comes first so that the product is computed in size_t and not in int. A 2 x 3
    // picture takes 24 floats.
    image.argb.resize(static_cast<std::size_t>(bgra.cols) * bgra.rows * 4);
    cv::Mat scaled;
    // An 8-bit sample of 51 becomes 51 / 255 = 0.2.
    bgra.convertTo(scaled, CV_32F, 1.0 / whiteOf(bgra.depth()));
    // This Mat is a header over image.argb, so the reversed channels land directly in the result.
    // The vector must have its final size before this line and must not be resized while the
    // header is in use.
    cv::Mat argb(bgra.rows, bgra.cols, CV_32FC4, image.argb.data());
    reverseChannels(scaled, argb);
    return image;
}

cv::Mat floatImage(const host::Image& frame) {
    // The host's picture is only read; the header is not written through.
    const cv::Mat argb(frame.height, frame.width, CV_32FC4, const_cast<float*>(frame.argb.data()));
    cv::Mat bgra(frame.height, frame.width, CV_32FC4);
    reverseChannels(argb, bgra);
    return bgra;
}

cv::Mat pngImage(const host::Image& frame, int depth) {
    // Depths 16 and 32 both give 16-bit samples.
    return pngSamples(frame, depth == 8 ? 8 : 16);
}

cv::Mat outputImage(const host::Image& frame, int depth, ImageFormat format) {
    return format == ImageFormat::png ? pngImage(frame, depth) : floatImage(frame);
}

}  // namespace quarn::cli
