#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <vector>

#include "host/cli/CliError.h"
#include "host/cli/ImageFiles.h"

namespace quarn::cli {
namespace {

// A world with two pixels of padding per row, filled with a marker so that a conversion that
// ignores rowbytes reads it.
template <typename Channel>
struct TestWorld {
    static constexpr int padding = 2;
    int width, height;
    std::vector<Channel> memory;
    WorldPixels pixels;

    TestWorld(int w, int h, int depth)
        : width(w), height(h), memory(static_cast<std::size_t>((w + padding) * 4 * h), Channel(77)) {
        pixels = {memory.data(), w, h, static_cast<std::ptrdiff_t>((w + padding) * 4 * sizeof(Channel)), depth};
    }
    Channel* at(int x, int y) { return memory.data() + (y * (width + padding) + x) * 4; }
    void set(int x, int y, Channel a, Channel r, Channel g, Channel b) {
        Channel* p = at(x, y);
        p[0] = a, p[1] = r, p[2] = g, p[3] = b;
    }
};

std::filesystem::path scratchFolder() {
    auto folder = std::filesystem::temp_directory_path() /
                  ("velmora-cli-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ImageFiles, EightBitWorldsBecomeBgraWithAlpha) {
    TestWorld<std::uint8_t> world(3, 2, 8);
    world.set(0, 0, 255, 10, 20, 30);
    world.set(2, 1, 0, 200, 100, 50);
    const cv::Mat image = worldToImage(world.pixels);
    ASSERT_EQ(image.type(), CV_8UC4);
    ASSERT_EQ(image.cols, 3);
    ASSERT_EQ(image.rows, 2);
    EXPECT_EQ(image.at<cv::Vec4b>(0, 0), cv::Vec4b(30, 20, 10, 255));
    EXPECT_EQ(image.at<cv::Vec4b>(1, 2), cv::Vec4b(50, 100, 200, 0));
}

TEST(ImageFiles, SixteenBitWorldsScaleTheirWhiteOf32768ToThePngs65535) {
    TestWorld<std::uint16_t> world(2, 1, 16);
    world.set(0, 0, 32768, 0, 1, 8192);    // 1 -> 1.99997, 8192 -> 16383.75
    world.set(1, 0, 24576, 32768, 0, 0);   // 24576 -> 49151.25
    const cv::Mat image = worldToImage(world.pixels);
    ASSERT_EQ(image.type(), CV_16UC4);
    EXPECT_EQ(image.at<cv::Vec4w>(0, 0), cv::Vec4w(16384, 2, 0, 65535));
    EXPECT_EQ(image.at<cv::Vec4w>(0, 1), cv::Vec4w(0, 0, 65535, 49151));
}

TEST(ImageFiles, FloatWorldsAreClampedIntoSixteenBits) {
    TestWorld<float> world(2, 1, 32);
    world.set(0, 0, 1.0f, -0.5f, 0.25f, 2.0f);
    world.set(1, 0, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.75f, 1.0f);
    const cv::Mat image = worldToImage(world.pixels);
    ASSERT_EQ(image.type(), CV_16UC4);
    EXPECT_EQ(image.at<cv::Vec4w>(0, 0), cv::Vec4w(65535, 16384, 0, 65535));
    EXPECT_EQ(image.at<cv::Vec4w>(0, 1), cv::Vec4w(65535, 49151, 0, 0));
}

TEST(ImageFiles, ImagesFillWorldsOfEachDepthWithRounding) {
    cv::Mat eight(1, 2, CV_8UC4);
    eight.at<cv::Vec4b>(0, 0) = {255, 128, 51, 255};  // B, G, R, A
    eight.at<cv::Vec4b>(0, 1) = {0, 1, 2, 3};

    TestWorld<std::uint8_t> w8(2, 1, 8);
    imageToWorld(eight, w8.pixels);
    EXPECT_EQ(std::vector<std::uint8_t>(w8.at(0, 0), w8.at(0, 0) + 8),
              (std::vector<std::uint8_t>{255, 51, 128, 255, 3, 2, 1, 0}));
    EXPECT_EQ(w8.at(0, 0)[8], 77);  // the padding stays

    TestWorld<std::uint16_t> w16(2, 1, 16);
    imageToWorld(eight, w16.pixels);  // v * 32768 / 255: 128 -> 16448.25, 51 -> 6553.6
    EXPECT_EQ(std::vector<std::uint16_t>(w16.at(0, 0), w16.at(0, 0) + 4),
              (std::vector<std::uint16_t>{32768, 6554, 16448, 32768}));

    TestWorld<float> w32(2, 1, 32);
    imageToWorld(eight, w32.pixels);
    EXPECT_FLOAT_EQ(w32.at(0, 0)[1], 0.2f);
    EXPECT_FLOAT_EQ(w32.at(1, 0)[0], 3.0f / 255.0f);

    cv::Mat sixteen(1, 2, CV_16UC4, cv::Scalar(257, 65535, 0, 32896));
    imageToWorld(sixteen, w8.pixels);
    EXPECT_EQ(std::vector<std::uint8_t>(w8.at(0, 0), w8.at(0, 0) + 4),
              (std::vector<std::uint8_t>{128, 0, 255, 1}));

    cv::Mat bright(1, 2, CV_32FC4, cv::Scalar(1.5, 0.5, -1, 1));
    imageToWorld(bright, w16.pixels);
    EXPECT_EQ(std::vector<std::uint16_t>(w16.at(0, 0), w16.at(0, 0) + 4),
              (std::vector<std::uint16_t>{32768, 0, 16384, 32768}));

    EXPECT_THROW(imageToWorld(cv::Mat(2, 2, CV_8UC4), w8.pixels), CliError);
}

TEST(ImageFiles, PngsKeepAlphaAndTheirBitDepth) {
    const auto folder = scratchFolder();
    TestWorld<std::uint16_t> world(4, 3, 16);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) world.set(x, y, static_cast<std::uint16_t>(x * 8192), 32768, 0, 0);
    const auto path = (folder / "made/by/writePng/frame.png").string();
    writePng(path, worldToImage(world.pixels));

    const cv::Mat back = cv::imread(path, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(back.type(), CV_16UC4);
    EXPECT_EQ(back.cols, 4);
    EXPECT_EQ(back.rows, 3);
    EXPECT_EQ(back.at<cv::Vec4w>(2, 1)[3], 16384);  // alpha 8192 of 32768
    EXPECT_EQ(back.at<cv::Vec4w>(2, 3)[2], 65535);

    const cv::Mat read = readImageFile(path);
    EXPECT_EQ(read.type(), CV_16UC4);
    std::filesystem::remove_all(folder);
}

TEST(ImageFiles, ImagesWithoutAlphaAreReadAsOpaque) {
    const auto folder = scratchFolder();
    const auto grey = (folder / "grey.png").string();
    ASSERT_TRUE(cv::imwrite(grey, cv::Mat(2, 2, CV_8UC1, cv::Scalar(90))));
    const cv::Mat image = readImageFile(grey);
    ASSERT_EQ(image.type(), CV_8UC4);
    EXPECT_EQ(image.at<cv::Vec4b>(1, 1), cv::Vec4b(90, 90, 90, 255));
    std::filesystem::remove_all(folder);
}

TEST(ImageFiles, UnreadableFilesAreUsageErrorsNamingTheFile) {
    const auto folder = scratchFolder();
    const auto text = (folder / "notes.png").string();
    std::ofstream(text) << "not a picture";
    for (const auto& [path, reason] : {std::pair{text, "not an image file"},
                                       std::pair{(folder / "absent.png").string(), "no such file"}}) {
        try {
            readImageFile(path);
            ADD_FAILURE() << path;
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), exitUsage);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quarn::cli
