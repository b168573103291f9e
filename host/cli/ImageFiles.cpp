#include "host/cli/ImageFiles.h"

#include <fmt/format.h>

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <system_error>

#include "host/cli/CliError.h"

namespace quarn::cli {

namespace {

constexpr double max8 = 255.0;
constexpr double max16 = 32768.0;   // the host's 16-bit white
constexpr double maxPng16 = 65535.0;

int worldMatType(int depth) {
    switch (depth) {
        case 8: return CV_8UC4;
        case 16: return CV_16UC4;
        case 32: return CV_32FC4;
        default: throw renderError(fmt::format("a world of depth {} has no pixel format", depth));
    }
}

cv::Mat wrap(const WorldPixels& world) {
    return cv::Mat(world.height, world.width, worldMatType(world.depth), world.data,
                   static_cast<std::size_t>(world.rowbytes));
}

// One image channel's white, so that every source depth maps 1.0 to the world's white.
double imageWhite(int cvDepth) {
    switch (cvDepth) {
        case CV_8U: return max8;
        case CV_16U: return maxPng16;
        default: return 1.0;  // float images hold 0..1
    }
}

// BGRA and ARGB are each other's reverse.
void reverseChannels(const cv::Mat& from, cv::Mat& to) {
    const int fromTo[] = {0, 3, 1, 2, 2, 1, 3, 0};
    cv::mixChannels(&from, 1, &to, 1, fromTo, 4);
}

}  // namespace

cv::Mat readImageFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw usageError(fmt::format("cannot read image {}: no such file", path));
    }
    cv::Mat image;
    try {
        image = cv::imread(path, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception&) {
        image.release();
    }
    if (image.empty()) {
        throw usageError(fmt::format("cannot read image {}: not an image file this build can decode", path));
    }
    const int depth = image.depth();
    if (depth != CV_8U && depth != CV_16U && depth != CV_32F) {
        throw usageError(fmt::format("cannot read image {}: its samples are neither 8-bit, 16-bit nor float", path));
    }
    cv::Mat bgra;
    switch (image.channels()) {
        case 1: cv::cvtColor(image, bgra, cv::COLOR_GRAY2BGRA); break;
        case 3: cv::cvtColor(image, bgra, cv::COLOR_BGR2BGRA); break;
        case 4: bgra = image; break;
        default:
            throw usageError(fmt::format("cannot read image {}: {} channels (grey, colour or colour with alpha expected)",
                                         path, image.channels()));
    }
    return bgra;
}

void imageToWorld(const cv::Mat& image, const WorldPixels& world) {
    if (image.cols != world.width || image.rows != world.height || image.channels() != 4) {
        throw renderError(fmt::format("an image of {}x{} does not fit a layer of {}x{}", image.cols, image.rows,
                                      world.width, world.height));
    }
    const double white = world.depth == 8 ? max8 : world.depth == 16 ? max16 : 1.0;
    cv::Mat converted;
    // convertTo rounds to the nearest value and saturates at the type's limits.
    image.convertTo(converted, CV_MAT_DEPTH(worldMatType(world.depth)), white / imageWhite(image.depth()));
    if (world.depth == 16) converted = cv::min(converted, max16);
    cv::Mat target = wrap(world);
    reverseChannels(converted, target);
}

cv::Mat worldToImage(const WorldPixels& world) {
    const cv::Mat source = wrap(world);
    cv::Mat bgra(source.rows, source.cols, source.type());
    reverseChannels(source, bgra);
    if (world.depth == 8) return bgra;
    if (world.depth == 32) cv::patchNaNs(bgra, 0.0);
    cv::Mat png;
    bgra.convertTo(png, CV_16U, world.depth == 16 ? maxPng16 / max16 : maxPng16);
    return png;
}

void writePng(const std::string& path, const cv::Mat& image) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) throw renderError(fmt::format("cannot create the folder {}: {}", folder.string(), error.message()));
    bool written = false;
    try {
        written = cv::imwrite(path, image);
    } catch (const cv::Exception& e) {
        throw renderError(fmt::format("cannot write {}: {}", path, e.what()));
    }
    if (!written) throw renderError(fmt::format("cannot write {}", path));
}

}  // namespace quarn::cli
