// The renderer encodes its files in memory and writes the bytes itself: they must be the bytes
// cv::imwrite wrote when it wrote the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "host/cli/ImageEncoding.h"

namespace quarn::cli {
namespace {

// Random pixels from low up to but not including high: 0 and 256 cover the 8-bit values 0 to 255,
// 0 and 65536 the 16-bit ones. The size comes width first here, while cv::Mat takes rows first.
cv::Mat noise(int width, int height, int type, double low, double high) {
    cv::Mat image(height, width, type);
    cv::randu(image, low, high);
    return image;
}

TEST(ImageEncoding, TheBytesAreTheFileImwriteWrites) {
    ::setenv("OPENCV_IO_ENABLE_OPENEXR", "1", 0);
    testing::ScratchDir dir("encoding");
    // Seven wide and five high, with the odd values in row 1, column 2. Comparing bytes tells -0.0
    // from 0.0 and sees the bits of a NaN, which comparing floats would not.
    cv::Mat special = noise(7, 5, CV_32FC4, -4, 4);
    special.at<cv::Vec4f>(1, 2) = {std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(), -0.0f,
                                   std::numeric_limits<float>::denorm_min()};
    // A still image, images of several blocks of lines (16 for ZIP), odd sizes, one pixel.
    const struct {
        const char* name;
        ImageFormat format;
        cv::Mat image;
    } cases[] = {
        {"eight.png", ImageFormat::png, noise(333, 97, CV_8UC4, 0, 256)},
        {"flat.png", ImageFormat::png, cv::Mat(64, 48, CV_8UC4, cv::Scalar(10, 20, 30, 255))},
        {"sixteen.png", ImageFormat::png, noise(61, 33, CV_16UC4, 0, 65536)},
        {"one.png", ImageFormat::png, noise(1, 1, CV_16UC4, 0, 65536)},
        {"float.tif", ImageFormat::tiff, noise(333, 97, CV_32FC4, -2, 3)},
        {"odd.tiff", ImageFormat::tiff, special},
        {"float.exr", ImageFormat::exr, noise(333, 97, CV_32FC4, -2, 3)},
        {"odd.exr", ImageFormat::exr, special},
        {"one.exr", ImageFormat::exr, noise(1, 1, CV_32FC4, 0, 1)},
        {"flat.exr", ImageFormat::exr, cv::Mat(40, 17, CV_32FC4, cv::Scalar::all(0.5))},
    };
    // cv::imwrite puts each image on disk first; that file's bytes are what encodeImage has to
    // return for the same matrix.
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        std::vector<int> options;
        // EXR pixels are asked for as 32-bit floats; the other formats keep cv::imwrite's
        // defaults.
        if (c.format == ImageFormat::exr)
            options = {cv::IMWRITE_EXR_TYPE, cv::IMWRITE_EXR_TYPE_FLOAT};
        ASSERT_TRUE(cv::imwrite(path, c.image, options)) << c.name;
        const std::vector<unsigned char> encoded = encodeImage(c.image, c.format, path);
        EXPECT_FALSE(encoded.empty()) << c.name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
        EXPECT_TRUE(std::string(encoded.begin(), encoded.end()) == testing::bytesOf(path))
            << c.name;
    }
}

}  // namespace
}  // namespace quarn::cli
